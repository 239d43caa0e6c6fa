#include "registers/registro_fornecedor.h"

#include "platform/dialogs.h"
#include "platform/numero_digitado.h"
#include "registers/cadastros.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace kv {

namespace {

constexpr const char* kColunasRegistroFornecedor[15] = {
    "CODIGO",   "RAZAOSOC", "FANTASIA", "ENDERECO", "BAIRRO", "CIDADE", "CEP", "UF",
    "TELEFONE", "FAX",      "CONTATO",  "IE",       "CGC",    "STATUS", "OBS"};

struct Rotulo {
    int caixa;
    const char* texto;
};
// Tab's order through the boxes.
constexpr Rotulo kRotulos[15] = {
    {0, "Código..............."},
    {12, "CNPJ....................."},
    {11, "I.E......................."},
    {1, "Razão Social......"},
    {2, "Nome Fantasia..."},
    {3, "Endereço............."},
    {4, "Bairro.................."},
    {5, "Cidade......"},
    {6, "CEP......."},
    {7, "UF......."},
    {8, "Telefone.................."},
    {9, "Fax......"},
    {10, "Contato................"},
    {13, "Dias p/entrega"},
    {14, "OBS..................."},
};

} // namespace

NumeroDigitado lerDiasEntrega(const QString& texto) {
    return lerNumeroDigitado(texto,
                             {QStringLiteral("Dias p/entrega"), TipoNumero::Contagem, false, true});
}

bool diasEntregaAceitos(const QString& texto) {
    const NumeroDigitado dias = lerDiasEntrega(texto);
    return texto.isEmpty() || (dias.ok() && dias.valor != 0);
}

bool conferirDiasEntrega(App& app, QLineEdit* caixa, Recusado recusado) {
    if (diasEntregaAceitos(caixa->text().trimmed())) return true;
    QApplication::beep();
    // 0 keeps the window's own message; a text that is no count of days the reader's.
    const NumeroDigitado dias = lerDiasEntrega(caixa->text());
    app.dialogs().warning(dias.ok() ? QStringLiteral("Status deverá ser numérico.") : dias.erro,
                          kTituloPellaro);
    if (recusado == Recusado::Esvaziar) caixa->clear();
    caixa->setFocus(Qt::OtherFocusReason);
    caixa->selectAll();
    return false;
}

Fornecedor fornecedorDasCaixas(const CaixasFornecedor& Text1) {
    Fornecedor f;
    for (int n = 1; n <= 14; ++n) {
        const QString texto = Text1[n] ? Text1[n]->text() : QString();
        *campoNaPosicao(f, n) = texto.isEmpty() ? QStringLiteral(" ") : texto;
    }
    // STATUS is the count of days, as the check read it.
    const QString dias = Text1[13]->text();
    f.status =
        dias.trimmed().isEmpty() ? QString() : QString::number(lerDiasEntrega(dias).inteiro());
    return f;
}

void mostrarFornecedor(const CaixasFornecedor& Text1, const Fornecedor& f) {
    Fornecedor copia = f;
    Text1[0]->setText(f.codigo > 0 ? QString::number(f.codigo) : QString());
    for (int n = 1; n <= 14; ++n) {
        mostrarNaCaixa(Text1[n], *campoNaPosicao(copia, n),
                       tamanhoColuna(QStringLiteral("FORNECEDORES"), colunaFornecedor(n)));
    }
}

QString colunaFornecedor(int posicao) {
    return posicao >= 0 && posicao < 15 ? QString::fromLatin1(kColunasRegistroFornecedor[posicao])
                                        : QString();
}

int indiceCaixaFornecedor(const CaixasFornecedor& Text1, const QObject* objeto) {
    for (int n = 0; n < static_cast<int>(Text1.size()); ++n)
        if (Text1[n] == objeto) return n;
    return -1;
}

void limitarCaixasFornecedor(const CaixasFornecedor& Text1) {
    for (int n = 0; n < 15; ++n) {
        if (!Text1[n]) continue;
        // A text a caller put in the box before is kept whole.
        mostrarNaCaixa(Text1[n], Text1[n]->text(),
                       tamanhoColuna(QStringLiteral("FORNECEDORES"), colunaFornecedor(n)));
    }
}

QLineEdit* montarCaixasFornecedor(QWidget* janela, QGridLayout* layout, CaixasFornecedor& Text1) {
    QLineEdit* anterior = nullptr;
    int linha = 0;
    for (const Rotulo& r : kRotulos) {
        auto* caixa = new QLineEdit(janela);
        caixa->setMinimumWidth(380);
        caixa->setObjectName(QStringLiteral("Text1(%1)").arg(r.caixa));
        Text1[r.caixa] = caixa;
        auto* rotulo = new QLabel(QString::fromUtf8(r.texto), janela);
        rotulo->setBuddy(caixa);
        layout->addWidget(rotulo, linha, 0);
        layout->addWidget(caixa, linha, 1);
        ++linha;
        if (r.caixa == 0) {
            // The code is given by the save; it is kept out of sight.
            caixa->setReadOnly(true);
            caixa->hide();
            rotulo->hide();
        }
        if (anterior) QWidget::setTabOrder(anterior, caixa);
        anterior = caixa;
    }
    return anterior;
}

void pintarCaixa(QWidget* caixa, const QColor& cor) {
    QPalette p = caixa->palette();
    p.setColor(QPalette::Base, cor);
    caixa->setPalette(p);
}

QString codigoFornecedorTexto(qint64 codigo) {
    return QStringLiteral("%1").arg(codigo, 4, 10, QLatin1Char('0'));
}

} // namespace kv
