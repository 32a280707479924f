#pragma once

// The names the windows give their controls (their objectNames), by the role each plays,
// so that a test says what it drives.

namespace veltrano::controls {

// Either window's list of products.
inline constexpr char kProducts[] = "组合框1";

namespace main_window {
inline constexpr char kProductsLabel[] = "透明标签2";
inline constexpr char kRefreshPicture[] = "图片框1";
inline constexpr char kLinkPicture[] = "图片框2";
inline constexpr char kRecordsGroup[] = "分组框1";
inline constexpr char kAppendKindLabel[] = "透明标签1";
inline constexpr char kAppendKinds[] = "组合框3";
inline constexpr char kAppendButton[] = "按钮1";
inline constexpr char kViewKindLabel[] = "透明标签4";
inline constexpr char kViewKinds[] = "组合框4";
inline constexpr char kViewButton[] = "按钮4";
inline constexpr char kDeduplicateButton[] = "按钮3";
inline constexpr char kEditBox[] = "编辑框1";
inline constexpr char kItemPicture[] = "图片框3";
}  // namespace main_window

namespace plan_window {
inline constexpr char kIdLabel[] = "透明标签2";
inline constexpr char kCreateButton[] = "按钮1";
inline constexpr char kDeleteButton[] = "按钮2";
inline constexpr char kLinkPicture[] = "图片框1";
inline constexpr char kItemPicture[] = "图片框2";
}  // namespace plan_window

}  // namespace veltrano::controls
