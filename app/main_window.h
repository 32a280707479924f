#pragma once

#include <QComboBox>
#include <QMainWindow>

#include "app/zip_file_dialogs.h"
#include "shell/item_preview_binding.h"
#include "shell/services.h"
#include "store/find_in_records.h"
#include "store/hit_again.h"
#include "ui/edit_box.h"
#include "ui/picture_box.h"

namespace veltrano::app {

// The window the program opens with: pick a product, append the edit box's text to
// one of its records, view a record or the log, remove repeated lines, refresh the
// product list.
class MainWindow final : public QMainWindow {
  Q_OBJECT

 public:
  // Runs the start-up handler before the window is shown: the storage folder under
  // `runFolder`, StoreRoot, the first product list. The menu "记录" asks for its zips
  // through `zipDialogs`.
  MainWindow(shell::Services services, ZipFileDialogs& zipDialogs, TextView runFolder);

  // Comes forward with the hit's product chosen and its record loaded into the edit
  // box as "查看" loads it, without the message, the hit selected where it stands now
  // (see FindHitAgain). Where the hit, its record or its product has gone, or the record
  // is too large to view, changes nothing and answers what happened.
  HitState ShowFoundHit(const FoundHit& hit);

 signals:
  // The menu item "新建以及管理" was chosen.
  void planManagementRequested();
  // The menu item "在所有记录中查找" was chosen.
  void findRequested();

 private:
  void BuildControls();
  void RequestPlanManagement();
  void AppendRecordOfChosenKind();
  void ViewRecordOfChosenKind();
  void DeduplicateEditBox();
  void RefreshProductList();
  // "请选择宝贝id" when no product is chosen.
  bool ProductChosen();

  shell::Services services_;
  Store& store_;
  QComboBox* products_ = nullptr;
  QComboBox* appendKinds_ = nullptr;
  QComboBox* viewKinds_ = nullptr;
  ui::EditBox* editBox_ = nullptr;
  ui::PictureBox* refreshPicture_ = nullptr;
  ui::PictureBox* linkPicture_ = nullptr;
  ui::PictureBox* itemPicture_ = nullptr;
  shell::ItemPreviewBinding* itemPreview_ = nullptr;
};

}  // namespace veltrano::app
