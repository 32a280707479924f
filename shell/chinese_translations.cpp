#include "shell/chinese_translations.h"

#include <QLibraryInfo>
#include <QTranslator>

namespace veltrano::shell {

void InstallChineseTranslations(QCoreApplication& application) {
  auto* translator = new QTranslator(&application);
  // The toolkit's own folder on Linux; the program's "translations" beside it where the
  // program brings the toolkit along (Windows).
  const QString name = QStringLiteral("qtbase_zh_CN");
  if (translator->load(name, QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      translator->load(name,
                       QCoreApplication::applicationDirPath() + QStringLiteral("/translations"))) {
    QCoreApplication::installTranslator(translator);
  }
}

}  // namespace veltrano::shell
