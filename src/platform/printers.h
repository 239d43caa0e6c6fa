#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace kv {

class Paths;

// The name of the machine's default printer, or an empty text when it has none.
QString achar_impressora_padrao();

// The printers of the machine and the current one, which the following print jobs use. The
// current printer starts as the default printer.
class Impressoras {
public:
    // The machine's printers as the print system knows them.
    Impressoras();
    // A fixed list of printer names and a current printer, for tests; `portas` in the order of
    // the names.
    Impressoras(QStringList disponiveis, QString atual, QStringList portas = {});

    QStringList disponiveis() const { return disponiveis_(); }
    // Where the print system sends the printer's jobs (its device address, such as
    // "usb://Argox/OS-214"); empty when it does not say.
    QString porta(const QString& nome) const;
    QString atual() const { return atual_; }
    // Makes the printer of that exact name current; false, the current one unchanged, when the
    // machine has no printer of that name.
    bool selecionar(const QString& nome);

private:
    std::function<QStringList()> disponiveis_;
    std::function<QString(const QString&)> porta_;
    QString atual_;
};

// Makes the default printer current again after a label run: the first printer whose name,
// without surrounding blanks, is `impressora_padrao` without them. None: the current one stays.
void VOLTA_IMPRESSORA_PADRAO(Impressoras& impressoras, const QString& impressora_padrao);

enum class ImpressoraTermica {
    Selecionada,   // the label printer is now the current printer
    NaoEncontrada, // no printer has the name in the file: the current printer stays
    SemArquivo,    // "C:\TVL\TERMICA.DAD" is missing: the label printer has not been set up
};

// Makes the label printer named on the first line of "C:\TVL\TERMICA.DAD" the current printer.
ImpressoraTermica selecionar_impressora_termica(const Paths& paths, Impressoras& impressoras);

} // namespace kv
