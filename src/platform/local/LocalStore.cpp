/*
 * Runs purchases against a list of products and reports what becomes of them through queued
 * callbacks, which reach the listener only from Pump. Start builds the product list; Purchase then
 * approves, fails, or parks the product id until Answer decides. An approved purchase stays in the
 * unfinished list and in the state file until FinishTransaction turns it into a receipt. The state
 * file is read once, at construction, and rewritten after each approval and each finish.
 */
#include "platform/local/LocalStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <nlohmann/json.hpp>

namespace platform::local {
namespace {

using Json = nlohmann::json;

std::string_view OutcomeName(StoreOptions::Outcome outcome) {
  switch (outcome) {
    case StoreOptions::Outcome::Ask:
      return "ask";
    case StoreOptions::Outcome::Approve:
      return "approve";
    case StoreOptions::Outcome::Cancel:
      return "cancel";
  }
  return "ask";
}

}  // namespace

Result<StoreOptions> StoreOptionsOf(std::string_view section) {
  // Parsing without exceptions gives a discarded value for bad text, which is no object and so
  // ends in the same error as a wrong type.
  Json store = Json::parse(section, nullptr, false);
  if (!store.is_object()) return Error{"services.json: \"store\" is not an object"};
  StoreOptions options;
  if (auto v = store.find("available"); v != store.end()) {
    if (!v->is_boolean()) return Error{"services.json: store.available must be true or false"};
    options.available = v->get<bool>();
  }
  if (auto v = store.find("outcome"); v != store.end()) {
    // A value that is not text becomes an empty string, matches no outcome and gets the same error
    // as an unknown word.
    const std::string text = v->is_string() ? v->get<std::string>() : std::string();
    if (text == "ask") {
      options.outcome = StoreOptions::Outcome::Ask;
    } else if (text == "approve") {
      options.outcome = StoreOptions::Outcome::Approve;
    } else if (text == "cancel") {
      options.outcome = StoreOptions::Outcome::Cancel;
    } else {
      return Error{"services.json: store.outcome must be \"ask\", \"approve\" or \"cancel\""};
    }
  }
  return options;
}

LocalStore::LocalStore(StoreOptions options, FileSystem& files, const Clock& clock, std::filesystem::path stateFile,
                       std::filesystem::path logFile)
    : _options(options), _files(files), _clock(clock), _stateFile(std::move(stateFile)), _log(std::move(logFile)) {
  // Receipts must be loaded before Start, which uses them to mark the products already owned.
  Load();
}

LocalStore::~LocalStore() = default;

// Two decimals hide the float's rounding: 0.99f widens to about 0.99000001 and still prints as
// "$0.99".
std::string LocalStore::PriceText(float basePrice) { return fmt::format("${:.2f}", double(basePrice)); }

void LocalStore::Start(std::vector<StoreProductDefinition> products, StoreListener listener) {
  Write("start", JsonMembers({{"products", products.size()}, {"available", _options.available}}));
  _listener = std::move(listener);
  // A new start drops the product list and a waiting question, but keeps receipts and unfinished
  // purchases, since those belong to the player's saved state.
  _ready = false;
  _asking.reset();
  _products.clear();
  if (!_options.available) {
    _pending.push_back([this] {
      if (_listener.startFailed) _listener.startFailed(StoreStartFailureReason::PurchasingUnavailable);
    });
    return;
  }
  for (const auto& definition : products) {
    // Empty ids are skipped, and of two definitions with the same id the first one wins.
    if (definition.id.empty() || FindProduct(definition.id)) continue;
    bool owned = std::find(_receipts.begin(), _receipts.end(), definition.id) != _receipts.end();
    _products.push_back({.id = definition.id,
                         .priceText = PriceText(definition.basePrice),
                         .price = double(definition.basePrice),
                         .currency = "USD",
                         .hasReceipt = owned});
  }
  // The store becomes ready only when Pump runs this, so a Purchase made between Start and that
  // Pump fails with StoreNotConnected.
  _pending.push_back([this] {
    if (_products.empty()) {
      if (_listener.startFailed) _listener.startFailed(StoreStartFailureReason::NoProductsAvailable);
      return;
    }
    _ready = true;
    if (_listener.ready) _listener.ready();
    // What an earlier run approved and never finished is reported again, oldest first.
    std::vector<StorePurchase> again = _unfinished;
    // The loop runs over a copy because the listener may call FinishTransaction from inside its
    // callback, and that erases from _unfinished.
    for (const auto& purchase : again)
      if (_listener.purchased) _listener.purchased(purchase);
  });
}

// The pointer leads into _products and is valid only until the next Start, which clears and
// refills that list.
const StoreProduct* LocalStore::FindProduct(std::string_view productId) const {
  for (const auto& product : _products)
    if (product.id == productId) return &product;
  return nullptr;
}

void LocalStore::Purchase(std::string_view productId) {
  std::string id(productId);
  Write("purchase", JsonMembers({{"product_id", id}, {"outcome", OutcomeName(_options.outcome)}}));
  // The order of the checks decides which reason is reported. While one purchase waits for its
  // answer, a second is refused and the first goes on waiting.
  if (!_ready) return Fail(id, PurchaseFailureReason::StoreNotConnected);
  if (!FindProduct(id)) return Fail(id, PurchaseFailureReason::ProductUnavailable);
  if (_asking) return Fail(id, PurchaseFailureReason::ExistingPurchasePending);
  switch (_options.outcome) {
    case StoreOptions::Outcome::Approve:
      return Approve(id);
    case StoreOptions::Outcome::Cancel:
      return Fail(id, PurchaseFailureReason::UserCancelled);
    case StoreOptions::Outcome::Ask:
      _asking = id;
      return;
  }
}

void LocalStore::Answer(SandboxAnswer answer) {
  if (!_asking) return;
  // The id is taken out before the slot is cleared, because both outcomes below still need it.
  std::string id = std::move(*_asking);
  _asking.reset();
  Write("answer", JsonMembers({{"product_id", id},
                               {"approve", answer.approve},
                               {"reason", answer.approve ? std::string_view() : NameOf(answer.reason)}}));
  if (answer.approve) return Approve(id);
  Fail(id, answer.reason);
}

void LocalStore::Approve(const std::string& productId) {
  const StoreProduct* product = FindProduct(productId);
  if (!product) return Fail(productId, PurchaseFailureReason::ProductUnavailable);
  StorePurchase purchase;
  // The counter moves on before Persist saves it: the first purchase becomes "sandbox-1" and the
  // file holds 2 as the next number, so a restart does not give the same id again.
  purchase.transactionId = fmt::format("sandbox-{}", _nextTransaction++);
  // A copy, so the purchase keeps its price and text even after a later Start rebuilds the product
  // list.
  purchase.product = *product;
  purchase.receipt = Json{{"store", "sandbox"}, {"transaction", purchase.transactionId}, {"product", productId}}.dump();
  _unfinished.push_back(purchase);
  // On disk before it is reported: a game killed from here on sees it again at its next start.
  Persist();
  Write("approved", JsonMembers({{"product_id", productId}, {"transaction", purchase.transactionId}}));
  // The purchase is moved away last, since the log line above still reads its transaction id.
  _pending.push_back([this, purchase = std::move(purchase)] {
    if (_listener.purchased) _listener.purchased(purchase);
  });
}

// Even a refusal decided at once inside Purchase is only queued here, so the listener is never
// called from within the call that asked. Nothing is saved, as a failure changes no stored state.
void LocalStore::Fail(const std::string& productId, PurchaseFailureReason reason) {
  Write("failed", JsonMembers({{"product_id", productId}, {"reason", NameOf(reason)}}));
  _pending.push_back([this, productId, reason] {
    if (_listener.purchaseFailed) _listener.purchaseFailed(productId, reason);
  });
}

void LocalStore::FinishTransaction(std::string_view transactionId) {
  auto found = std::find_if(_unfinished.begin(), _unfinished.end(),
                            [&](const StorePurchase& p) { return p.transactionId == transactionId; });
  Write("finish", JsonMembers({{"transaction", transactionId}, {"known", found != _unfinished.end()}}));
  if (found == _unfinished.end()) return;
  // Copied before the erase, which destroys the purchase that found points to.
  const std::string productId = found->product.id;
  _unfinished.erase(found);
  // Receipts hold each product once: finishing two purchases of the same product leaves one entry.
  if (std::find(_receipts.begin(), _receipts.end(), productId) == _receipts.end()) _receipts.push_back(productId);
  for (auto& product : _products)
    if (product.id == productId) product.hasReceipt = true;
  Persist();
}

void LocalStore::Pump() {
  // Callbacks may queue new ones while they run. These land in the emptied _pending and wait for
  // the next Pump; looping over _pending itself would break when it grows.
  _delivering.swap(_pending);
  for (auto& deliver : _delivering) deliver();
  _delivering.clear();
}

void LocalStore::Load() {
  if (!_files.Exists(_stateFile)) return;
  auto text = _files.ReadFile(_stateFile);
  // A file that cannot be read gives a null value, which is treated like a damaged one.
  Json state = text ? Json::parse(text.Value(), nullptr, false) : Json();
  bool sound = state.is_object();
  if (sound) {
    // One bad entry rejects the whole file: a missing id, a wrong type or an empty id throws.
    // Entries read before it are already in the lists, which is why they are cleared below.
    try {
      // A saved counter of 0 or less is raised to 1, the lowest number a transaction gets.
      _nextTransaction = std::max<int64_t>(1, state.value("next", int64_t(1)));
      for (const auto& entry : state.value("unfinished", Json::array())) {
        StorePurchase purchase;
        purchase.transactionId = entry.at("transaction").get<std::string>();
        purchase.product.id = entry.at("product").get<std::string>();
        purchase.product.priceText = entry.value("price_text", std::string());
        purchase.product.price = entry.value("price", 0.0);
        purchase.product.currency = entry.value("currency", std::string("USD"));
        purchase.receipt = entry.value("receipt", std::string());
        if (purchase.transactionId.empty() || purchase.product.id.empty()) throw std::invalid_argument("empty id");
        _unfinished.push_back(std::move(purchase));
      }
      for (const auto& id : state.value("receipts", Json::array())) _receipts.push_back(id.get<std::string>());
    } catch (const std::exception&) {
      sound = false;
    }
  }
  if (sound) return;
  // A damaged file is kept for people to read, out of the way; the sandbox starts over.
  _unfinished.clear();
  _receipts.clear();
  _nextTransaction = 1;
  std::filesystem::path aside = _stateFile;
  aside += ".damaged";
  (void)_files.Rename(_stateFile, aside);
}

void LocalStore::Persist() {
  Json unfinished = Json::array();
  for (const auto& p : _unfinished)
    unfinished.push_back({{"transaction", p.transactionId},
                          {"product", p.product.id},
                          {"price_text", p.product.priceText},
                          {"price", p.product.price},
                          {"currency", p.product.currency},
                          {"receipt", p.receipt}});
  Json state = {{"next", _nextTransaction}, {"unfinished", unfinished}, {"receipts", _receipts}};
  // A failed write is only logged. Memory keeps the full state, and the next Persist writes all of
  // it again.
  if (auto written = _files.WriteFileAtomic(_stateFile, state.dump(2)); !written)
    Write("state_not_saved", JsonMembers({{"error", written.Message()}}));
}

void LocalStore::Write(std::string_view call, std::string_view fields) {
  _log.Write(call, TotalSeconds(_clock.Elapsed()), fields);
}

}  // namespace platform::local
