#pragma once

#include <QDesktopServices>
#include <QList>
#include <QObject>
#include <QUrl>

namespace kv::test {

// Takes the web pages the program asks the desktop to open, for as long as it lives, instead of
// starting a browser.
class PaginasAbertas : public QObject {
    Q_OBJECT
public:
    PaginasAbertas() {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "abrir");
        QDesktopServices::setUrlHandler(QStringLiteral("http"), this, "abrir");
    }
    ~PaginasAbertas() override {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        QDesktopServices::unsetUrlHandler(QStringLiteral("http"));
    }

    QList<QUrl> abertas;

public slots:
    void abrir(const QUrl& endereco) { abertas << endereco; }
};

} // namespace kv::test
