#include "flow/CameraManager.h"

namespace flow {

void CameraManager::UpdateOrthoByLevel() {}

}  // namespace flow
