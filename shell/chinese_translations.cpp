#include "shell/chinese_translations.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace veltrano::shell {

void InstallChineseTranslations(QCoreApplication& application) {
  auto* translator = new QTranslator(&application);
  if (translator->load(QStringLiteral("qtbase_zh_CN"),
                       QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(translator);
  }
}

}  // namespace veltrano::shell
