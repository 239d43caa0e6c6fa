/*
 * Finds the machine's printers and keeps track of which one is current. Names come from Qt's print
 * system and device addresses from the lpstat command, while the fixed-list constructor answers
 * both from memory. An Impressoras object holds these two sources as functions and stores only the
 * current name. Both the return to the default printer and the switch to the label printer go
 * through selecionar, so neither can make an unlisted name current.
 */
#include "platform/printers.h"

#include "platform/files.h"

#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>

namespace kv {

QString achar_impressora_padrao() {
    return QPrinterInfo::defaultPrinter().printerName();
}

namespace {

// The device address of each print queue, as "lpstat -v" lists them: "device for NAME: URI".
QString portaDaFila(const QString& nome) {
    // Blocks the caller for up to 3 seconds. A command that cannot start or overruns that time
    // gives an empty address.
    QProcess lpstat;
    lpstat.start(QStringLiteral("lpstat"), {QStringLiteral("-v"), nome});
    if (!lpstat.waitForFinished(3000)) {
        lpstat.kill();
        return {};
    }
    static const QRegularExpression linha(QStringLiteral("^device for (.+?): (.*)$"),
                                          QRegularExpression::MultilineOption);
    const QString saida = QString::fromLocal8Bit(lpstat.readAllStandardOutput());
    for (auto it = linha.globalMatch(saida); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(1) == nome) return m.captured(2).trimmed();
    }
    return {};
}

} // namespace

// The list is asked for afresh on every call, but the default printer is read once, here.
Impressoras::Impressoras()
    : disponiveis_([] { return QPrinterInfo::availablePrinterNames(); }), porta_(portaDaFila),
      atual_(achar_impressora_padrao()) {}

Impressoras::Impressoras(QStringList disponiveis, QString atual, QStringList portas)
    : disponiveis_([lista = disponiveis] { return lista; }),
      porta_([lista = disponiveis, portas = std::move(portas)](const QString& nome) {
          // Names and addresses pair by position; an unknown name gives -1, and a shorter address
          // list gives an empty text.
          const qsizetype i = lista.indexOf(nome);
          return i >= 0 && i < portas.size() ? portas[i] : QString();
      }),
      atual_(std::move(atual)) {}

QString Impressoras::porta(const QString& nome) const {
    return porta_(nome);
}

bool Impressoras::selecionar(const QString& nome) {
    if (!disponiveis().contains(nome)) return false;
    atual_ = nome;
    return true;
}

void VOLTA_IMPRESSORA_PADRAO(Impressoras& impressoras, const QString& impressora_padrao) {
    const QString padrao = impressora_padrao.trimmed();
    for (const QString& nome : impressoras.disponiveis()) {
        if (nome.trimmed() == padrao) {
            // Passes the name as listed, blanks included, because selecionar compares exactly.
            impressoras.selecionar(nome);
            return;
        }
    }
}

ImpressoraTermica selecionar_impressora_termica(const Paths& paths, Impressoras& impressoras) {
    bool lido = false;
    const QStringList linhas =
        readTextFile(paths.resolve(QStringLiteral("C:\\TVL\\TERMICA.DAD")), &lido);
    if (!lido) return ImpressoraTermica::SemArquivo;
    if (linhas.isEmpty() || !impressoras.selecionar(linhas.first()))
        return ImpressoraTermica::NaoEncontrada;
    return ImpressoraTermica::Selecionada;
}

} // namespace kv
