#pragma once

#include "finance/quinzena.h"
#include "platform/money.h"

#include <QDate>
#include <QString>
#include <vector>

namespace kv {

class ImpressoraTexto;

// What one salary receipt ("DEMONSTRATIVO DE SALÁRIOS") shows.
struct ReciboSalario {
    QString loja;        // configuration item 1
    QString funcionario; // the employee's entry of the choice box
    QString numero;
    QDate dia; // a day of the fortnight
    bool segundaVia = false;
    std::vector<LinhaQuinzena> linhas; // those without description are not printed
    TotaisQuinzena totais;
    QString texto1;      // configuration item 24
    QString texto2;      // configuration item 25
    int linhasAntes = 0; // configuration item 26
    int linhasApos = 0;  // configuration item 27
};

// Prints the receipt into the printer's open document, blank lines before and after included;
// the document is not ended here (two receipts share a print job).
void imprimirReciboSalario(ImpressoraTexto& impressora, const ReciboSalario& recibo);

// Counts the receipts of the open print job: the second ends it.
class ContadorRecibos {
public:
    // After each receipt. False, with the printer's reason in *erro, when the job it ended was
    // refused; the count starts again either way.
    bool contar(ImpressoraTexto& impressora, QString* erro);
    // Sends a job that holds a single receipt.
    bool encerrar(ImpressoraTexto& impressora, QString* erro);
    int contador_recibos() const { return contador_; }

private:
    int contador_ = 0;
};

} // namespace kv
