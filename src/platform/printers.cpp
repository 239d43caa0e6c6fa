#include "platform/printers.h"

#include "platform/files.h"

#include <QPrinterInfo>

namespace kv {

QString achar_impressora_padrao() {
    return QPrinterInfo::defaultPrinter().printerName();
}

Impressoras::Impressoras()
    : disponiveis_([] { return QPrinterInfo::availablePrinterNames(); }),
      atual_(achar_impressora_padrao()) {}

Impressoras::Impressoras(QStringList disponiveis, QString atual)
    : disponiveis_([lista = std::move(disponiveis)] { return lista; }), atual_(std::move(atual)) {}

bool Impressoras::selecionar(const QString& nome) {
    if (!disponiveis().contains(nome)) return false;
    atual_ = nome;
    return true;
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
