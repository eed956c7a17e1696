#include "flow/GameDirector.h"

namespace flow {

engine::Task<> GameDirector::RunSetUpUserSegmentationAsync() { co_return; }

}  // namespace flow
