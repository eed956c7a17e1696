#pragma once
// The sandbox store of this machine: it charges no money and needs no account. It keeps its unfinished
// purchases, its receipts and its transaction counter in one JSON file of the data folder, written before it
// answers, so a purchase approved before the game was killed is reported again at the next start. Each call
// writes a line to its JSON-lines log.
//
// With the outcome "ask", a purchase waits for the sandbox dialog: the game shows it while Asking() names a
// product, and its buttons call Answer.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Result.h"
#include "platform/Store.h"
#include "platform/local/CallLog.h"

namespace platform::local {

// The "store" section of the services configuration.
struct StoreOptions {
  enum class Outcome { Ask, Approve, Cancel };
  bool available = true;  // false: the store never starts (startFailed with PurchasingUnavailable)
  Outcome outcome = Outcome::Ask;
};

// Reads the section's JSON text: "available" (true or false) and "outcome" ("ask", "approve", "cancel"). A
// member left out keeps its default; a wrong one is an error that names it.
Result<StoreOptions> StoreOptionsOf(std::string_view section);

// What the dialog's player chose: approve, or fail with a reason.
struct SandboxAnswer {
  bool approve = false;
  PurchaseFailureReason reason = PurchaseFailureReason::UserCancelled;
};

class LocalStore final : public Store {
 public:
  // `files` and `clock` must outlive this. `stateFile` holds the unfinished purchases; a damaged one is set
  // aside as "<name>.damaged" and the store starts empty. The log is opened on the first call.
  LocalStore(StoreOptions options, FileSystem& files, const Clock& clock, std::filesystem::path stateFile,
             std::filesystem::path logFile);
  ~LocalStore() override;

  void Start(std::vector<StoreProductDefinition> products, StoreListener listener) override;
  bool IsReady() const override { return _ready; }
  const StoreProduct* FindProduct(std::string_view productId) const override;
  void Purchase(std::string_view productId) override;
  void FinishTransaction(std::string_view transactionId) override;
  void Pump() override;

  // The product whose purchase waits for the sandbox dialog; none when no purchase waits.
  const std::optional<std::string>& Asking() const { return _asking; }
  // The dialog's answer for the waiting purchase; ignored when none waits.
  void Answer(SandboxAnswer answer);
  // The purchases reported and not yet finished, oldest first.
  const std::vector<StorePurchase>& Unfinished() const { return _unfinished; }

  // The sandbox's price text of a base price in US dollars: "$0.99".
  static std::string PriceText(float basePrice);

 private:
  void Load();
  void Persist();
  void Approve(const std::string& productId);
  void Fail(const std::string& productId, PurchaseFailureReason reason);
  void Write(std::string_view call, std::string_view fields);

  StoreOptions _options;
  FileSystem& _files;
  const Clock& _clock;
  std::filesystem::path _stateFile;
  ServiceCallLog _log;
  StoreListener _listener;
  std::vector<StoreProduct> _products;
  bool _ready = false;
  std::optional<std::string> _asking;
  std::vector<StorePurchase> _unfinished;
  std::vector<std::string> _receipts;  // product ids with a finished purchase
  int64_t _nextTransaction = 1;
  std::vector<std::function<void()>> _pending, _delivering;
};

}  // namespace platform::local
