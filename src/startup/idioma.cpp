/*
 * Makes Brazilian Portuguese Qt's default locale, then installs Qt's translations; the locale
 * stays set even when these fail to load.
 */
#include "startup/idioma.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <memory>

namespace kv {

bool usarPortugues(QCoreApplication& aplicacao) {
    const QLocale portugues(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(portugues);
    auto traducao = std::make_unique<QTranslator>();
    if (!traducao->load(portugues, QStringLiteral("qtbase"), QStringLiteral("_"),
                        QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    // installTranslator takes no ownership, so the application becomes the parent that deletes the
    // translator.
    traducao->setParent(&aplicacao);
    return QCoreApplication::installTranslator(traducao.release());
}

} // namespace kv
