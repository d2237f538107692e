#include "shell/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace {

// Qt 6 asks the file chooser's "Folder", "File" and "Drive" (the type column)
// under the icon provider's name, while its pt_BR translation still keeps
// them under the file chooser's: this answers the one from the other.
class FileTypeTranslator final : public QTranslator {
public:
    FileTypeTranslator(const QTranslator& base, QObject* parent) : QTranslator(parent), base_(base) {}
    bool isEmpty() const override { return false; }
    QString translate(const char* context, const char* sourceText, const char* disambiguation,
                      int n) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        return base_.translate("QFileDialog", sourceText, disambiguation, n);
    }

private:
    const QTranslator& base_;
};

} // namespace

bool InstallQtTranslations(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(QLocale(QLocale::Portuguese, QLocale::Brazil), QStringLiteral("qtbase"),
                          QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    // a child of the base translation, gone with it
    QCoreApplication::installTranslator(new FileTypeTranslator(*translator, translator));
    return true;
}
