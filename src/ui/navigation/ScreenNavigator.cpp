#include "ui/navigation/ScreenNavigator.h"

namespace ui {

void ScreenNavigator::Initialize() {}
engine::Task<> ScreenNavigator::PreloadWinStreakModal() { co_return; }
void ScreenNavigator::PopAllModals() {}

}  // namespace ui
