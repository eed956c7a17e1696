/*
 * Fills one resource row: the amount is written at once if the text widget still exists, and the
 * icon task is then started with the caller's token, moved because nothing here needs it
 * afterwards.
 */
#include "monetisation/shop/ResourceElement.h"

#include "data/definitions/ResourceData.h"

namespace monetisation {

void ResourceElement::SetUp(data::ResourceType resourceType, int32_t resourceNumber,
                            engine::CancellationToken cancellationToken) {
  if (engine::Text* text = resourceAmountText.Get())
    text->text = data::ResourceAmountLabel(resourceType, resourceNumber);
  Run(LoadResourceIconAsync(resourceType, std::move(cancellationToken)));
}

engine::Task<> ResourceElement::LoadResourceIconAsync(data::ResourceType resourceType,
                                                      engine::CancellationToken cancellationToken) {
  (void)resourceType;
  (void)cancellationToken;
  co_return;
}

}  // namespace monetisation
