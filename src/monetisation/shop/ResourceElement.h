#pragma once
// One resource row inside pack and offer views: the resource's icon and its amount.
#include <cstdint>

#include "data/definitions/Definitions.h"
#include "engine/async/Cancellation.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace monetisation {

class ResourceElement final : public engine::Component {
 public:
  engine::Weak<engine::Image> resourceIconImage;
  engine::Weak<engine::Text> resourceAmountText;

  // Writes the amount ("x3" for the three in-level boosters, the bare number otherwise) and starts the icon load
  // without waiting for it.
  void SetUp(data::ResourceType resourceType, int32_t resourceNumber, engine::CancellationToken cancellationToken);
  // Ends at once: the row keeps the icon its template carries.
  engine::Task<> LoadResourceIconAsync(data::ResourceType resourceType, engine::CancellationToken cancellationToken);
};

}  // namespace monetisation
