#include "registers/Form_Produtos.h"

#include "platform/db.h"
#include "registers/impostos_simplificados.h"
#include "startup/app.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace kv {

namespace {

// The boxes 15 to 28 but 22, which only carries the origin list's tool tip.
constexpr int kPrimeiraCaixa = 15;
constexpr int kUltimaCaixa = 28;
constexpr int kCaixaSemDado = 22;

void preencherOrigens(QComboBox* combo) {
    if (combo->count() == origensMercadoria().size()) return;
    combo->clear();
    combo->addItems(origensMercadoria());
}

} // namespace

void Form_Produtos::ligarEventosImpostos() {
    connect(Combo2, &QComboBox::activated, this, [this] { Combo2_Click(); });
    // The list takes the record's focus colours through the window's filter.
    Combo2->installEventFilter(this);
    Combo4->setToolTip(Text1[kCaixaSemDado]->toolTip());
}

void Form_Produtos::preencherImpostos() {
    const int regime = regimeTributario(app_.state);
    QStringList entradas;
    try {
        entradas = situacoesTributarias(app_.mercado(), regime);
    } catch (const DbError&) {
        // Without the code table the list stays empty and the boxes are typed by hand.
    }
    Combo2->clear();
    Combo2->addItems(entradas);
    Combo2->setCurrentIndex(-1);
    const int padrao = situacaoPadrao(regime, static_cast<int>(entradas.size()));
    if (padrao >= 0) {
        Combo2->setCurrentIndex(padrao);
        Combo2_Click();
    }
    preencherOrigens(Combo4);
    Combo4->setCurrentIndex(0);
}

void Form_Produtos::Combo2_Click() {
    if (Combo2->currentIndex() < 0) return;
    const QString codigo = Combo2->currentText().left(3);
    Text1[18]->setText(codigo);
    Text1[17]->setText(cfopDoCodigo(codigo, Text1[17]->text()));
}

void Form_Produtos::mostrarImpostos(const ProdutoSimplificado& p) {
    QStringList entradas;
    for (int i = 0; i < Combo2->count(); ++i)
        entradas << Combo2->itemText(i);
    // The stored code and CFOP go into the boxes below whatever the entry implies.
    const int situacao = situacaoDoGenero(entradas, p.genero);
    if (situacao >= 0) Combo2->setCurrentIndex(situacao);

    const QString* const valores[] = {&p.ncm,     &p.cest, &p.cfop,       &p.genero,  &p.aliq_nac,
                                      &p.fcp,     &p.mva,  nullptr,       &p.cst_ipi, &p.ipi,
                                      &p.cst_pis, &p.pis,  &p.cst_cofins, &p.cofins};
    for (int i = kPrimeiraCaixa; i <= kUltimaCaixa; ++i)
        if (const QString* v = valores[i - kPrimeiraCaixa]) Text1[i]->setText(*v);

    preencherOrigens(Combo4);
    const int origem = origemDaMercadoria(p.origem);
    if (origem >= 0) Combo4->setCurrentIndex(origem);
}

void Form_Produtos::lerImpostos(ProdutoSimplificado& p) const {
    QString* const campos[] = {&p.ncm,     &p.cest, &p.cfop,       &p.genero,  &p.aliq_nac,
                               &p.fcp,     &p.mva,  nullptr,       &p.cst_ipi, &p.ipi,
                               &p.cst_pis, &p.pis,  &p.cst_cofins, &p.cofins};
    for (int i = kPrimeiraCaixa; i <= kUltimaCaixa; ++i)
        if (QString* c = campos[i - kPrimeiraCaixa]) *c = Text1[i]->text();
    p.origem = Combo4->currentText().left(1);
}

} // namespace kv
