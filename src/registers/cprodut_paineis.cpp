#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/numero_digitado.h"
#include "platform/pesquisa_texto.h"
#include "product/ncm.h"
#include "product/sazonalidade.h"
#include "registers/cprodut.h"
#include "registers/cprodut_lista.h"
#include "registers/tipos_de_preco.h"
#include "startup/app.h"
#include "startup/preferences.h"
#include "startup/utilities.h"

#include <QCheckBox>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <algorithm>
#include <functional>

namespace kv {

namespace {

// Keys of a control handled by the window without a subclass.
class FiltroTeclas : public QObject {
public:
    FiltroTeclas(QObject* pai, std::function<bool(QKeyEvent*)> f)
        : QObject(pai), f_(std::move(f)) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::KeyPress && f_(static_cast<QKeyEvent*>(e))) return true;
        return QObject::eventFilter(o, e);
    }

private:
    std::function<bool(QKeyEvent*)> f_;
};

bool eEnter(const QKeyEvent* k) {
    return k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
}

} // namespace

const QAbstractItemModel* cprodut::modeloLista() const {
    return modelo_lista_;
}

void cprodut::ligarEventosPaineis() {
    modelo_lista_ = new ModeloListaCadastro(this);
    for (int i = 0; i < 2; ++i) {
        List1[i]->setModel(modelo_lista_);
        List1[i]->setModelColumn(i);
        // A pick in the list is no reason to read the catalogue again at the next save.
        connect(List1[i], &QListView::clicked, this, [this] { pular_listagem_ = true; });
        List1[i]->installEventFilter(new FiltroTeclas(List1[i], [this](QKeyEvent* k) {
            if (!eEnter(k)) return false;
            if (chave_lista_ == QLatin1String("COD_PRODUTO")) {
                pular_listagem_ = true;
                irPara(Text1[0]);
            } else if (lista_visivel_ == 1) {
                escolherDaLista();
            }
            return true;
        }));
    }
    connect(List1[1], &QListView::doubleClicked, this, [this] {
        if (lista_visivel_ == 1) escolherDaLista();
    });
    connect(Check2, &QCheckBox::clicked, this, [this] { Check2_Click(); });
    connect(List2, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { List2_DblClick(item->text()); });

    for (int i = 0; i < 2; ++i)
        connect(Command33[i], &QPushButton::clicked, this, [this, i] { Command33_Click(i); });
    grid_compor->setSortOnHeadingClick(true);
    connect(grid_compor, &Grid::headingClicked, this,
            [this](int col) { app_.state.coluna_ordenacao = col; });
    connect(GRID500, &Grid::cellChanged, this,
            [this](int, int col) { pesquisarComposicao(GRID500->text(1, col), col); });
    GRID500->installEventFilter(new FiltroTeclas(GRID500, [this](QKeyEvent* k) {
        if (k->key() != Qt::Key_Down) return false;
        grid_compor->setFocus();
        return true;
    }));

    connect(Command25, &QPushButton::clicked, this, [this] { Command25_Click(); });
    connect(Command26[0], &QPushButton::clicked, this, [this] { SSTab1->setCurrentIndex(0); });
    connect(Command26[1], &QPushButton::clicked, this, [this] { escolherNcm(); });
    connect(Text15, &QLineEdit::textEdited, this, [this](const QString& t) { pesquisarNcm(t); });
    Text15->installEventFilter(new FiltroTeclas(Text15, [this](QKeyEvent* k) {
        if (!eEnter(k) && k->key() != Qt::Key_Down) return false;
        List7->setFocus();
        return true;
    }));
    List7->installEventFilter(new FiltroTeclas(List7, [this](QKeyEvent* k) {
        if (k->key() == Qt::Key_Escape) {
            Text15->setFocus();
            return true;
        }
        if (!eEnter(k)) return false;
        escolherNcm();
        return true;
    }));

    connect(List4, &QListWidget::itemSelectionChanged, this, [this] { List4_Click(); });
}

// --- Product list -----------------------------------------------------------------------------

void cprodut::listagem() {
    if (pular_listagem_) {
        pular_listagem_ = false;
        return;
    }
    Ampulheta ampulheta;
    try {
        modelo_lista_->preencher(listaCadastro(app_.mercado()));
    } catch (const DbError& e) {
        modelo_lista_->esvaziar();
        avisar(QStringLiteral("Ocorreu o erro: ") + e.message(), Dialogs::Icon::Warning);
    }
}

void cprodut::mostrarLista(int indice, bool foco) {
    lista_visivel_ = indice;
    for (int i = 0; i < 2; ++i) {
        List1[i]->setVisible(i == indice);
        Label2[i]->setVisible(i == indice);
    }
    if (foco) List1[indice]->setFocus();
}

void cprodut::selecionarPorDescricao(const QString& texto) {
    const int linha = modelo_lista_->primeiraNaoMenor(1, texto);
    if (linha >= modelo_lista_->rowCount() || !modelo_lista_->entrada(1, linha).startsWith(texto))
        return;
    List1[1]->setCurrentIndex(modelo_lista_->index(linha, 1));
}

void cprodut::selecionarPorCodigo(const QString& codigoComDigito) {
    // The code-led entries begin with the code and its digit: a binary search finds it.
    const int linha = modelo_lista_->primeiraNaoMenor(0, codigoComDigito);
    if (linha >= modelo_lista_->rowCount() ||
        !modelo_lista_->entrada(0, linha).startsWith(codigoComDigito))
        return;
    mostrarLista(0, false);
    List1[0]->setCurrentIndex(modelo_lista_->index(linha, 0));
}

void cprodut::escolherDaLista() {
    const QModelIndex atual = List1[1]->currentIndex();
    if (!atual.isValid()) return;
    Text1[2]->setText(atual.data().toString().left(40).trimmed());
    irPara(Text1[2]);
    Text1[2]->selectAll();
}

void cprodut::Check2_Click() {
    try {
        gravar_padronizacao(app_, kChaveCheck2Cprodut,
                            Check2->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    } catch (const DbError& e) {
        avisar(QStringLiteral("Ocorreu o erro: ") + e.message(), Dialogs::Icon::Warning);
    }
    if (Check2->isChecked()) {
        definirAltura(5820);
        return;
    }
    definirAltura(7155);
    pular_listagem_ = false;
    listagem();
}

// --- Free codes -------------------------------------------------------------------------------

std::optional<int> cprodut::limiteVazios() {
    const NumeroDigitado n =
        lerNumeroDigitado(Text2->text(), {QStringLiteral("Max>"), TipoNumero::Contagem, false, true,
                                          kMaiorContagemPadronizacao});
    if (n.ok()) return static_cast<int>(n.inteiro());
    avisar(n.erro, Dialogs::Icon::Warning);
    return std::nullopt;
}

void cprodut::codigos_vazios() {
    List2->clear();
    const std::optional<int> limite = limiteVazios();
    if (!limite) return;
    try {
        QStringList numeros;
        for (const qint64 n : codigosVaziosCadastro(app_.mercado(), *limite))
            numeros << QString::number(n);
        List2->addItems(numeros);
    } catch (const DbError& e) {
        avisar(QStringLiteral("Ocorreu o erro: ") + e.message(), Dialogs::Icon::Warning);
    }
}

void cprodut::List2_DblClick(const QString& numero) {
    codigo_livre_ = numero;
    for (QListWidgetItem* item : List2->findItems(numero, Qt::MatchExactly))
        delete List2->takeItem(List2->row(item));
    // The number goes into the code box and through the code check as if typed and Tab pressed.
    irPara(Text1[0]);
    sairCaixa(0);
}

// --- Kit panel --------------------------------------------------------------------------------

void cprodut::Command3_Click() {
    Ampulheta ampulheta;
    QStringList linhas;
    std::vector<QStringList> produtos;
    try {
        QSqlQuery q = app_.mercado().query(
            QStringLiteral("SELECT COD_PRODUTO, DIGITO, DESCRICAO FROM PRODUTOS ORDER BY ") +
            ordemTexto(QStringLiteral("DESCRICAO")));
        while (proximaLinha(q))
            produtos.push_back({q.value(0).toString().trimmed() + q.value(1).toString().trimmed(),
                                q.value(2).toString(), QString(), q.value(0).toString().trimmed()});
    } catch (const DbError& e) {
        avisar(QStringLiteral("Ocorreu o erro: ") + e.message(), Dialogs::Icon::Warning);
        return;
    }
    grid_compor->clear();
    grid_compor->preencher(produtos);
    Frame2->setGeometry(0, 3, width(), height() - 3);
    Frame2->show();
    Frame2->raise();
    GRID500->setFocus();
}

void cprodut::pesquisarComposicao(const QString& texto, int coluna) {
    grid_compor->clearColors();
    const QString alvo = texto.trimmed();
    if (alvo.isEmpty()) return;
    for (int r = 1; r <= grid_compor->maxRows(); ++r) {
        if (!grid_compor->text(r, coluna).startsWith(alvo)) continue;
        grid_compor->setRowBackColor(r, QColor(0xFF, 0xFF, 0x00));
        grid_compor->setActiveCell(r, coluna);
        return;
    }
}

void cprodut::Command33_Click(int indice) {
    if (indice == 1) {
        // Leaving the panel keeps the product on screen unsaved and no kit.
        kit_.reset();
        Frame2->hide();
        return;
    }
    // Rows with a quantity, smallest quantity first, as the grid sorted by it reads them. A
    // quantity that is not one keeps the panel open on its cell, with nothing saved.
    QList<LinhaComposicao> linhas;
    for (int r = 1; r <= grid_compor->maxRows(); ++r) {
        const NumeroDigitado q =
            lerNumeroDigitado(grid_compor->text(r, 3),
                              {QStringLiteral("Quantidade"), TipoNumero::Quantidade, false, true});
        if (!q.ok()) {
            avisar(q.erro, Dialogs::Icon::Warning);
            grid_compor->setActiveCell(r, 3);
            grid_compor->setFocus();
            return;
        }
        if (q.valor > 0) linhas.append({grid_compor->text(r, kCodigoComponente), q.valor});
    }
    std::stable_sort(linhas.begin(), linhas.end(),
                     [](const LinhaComposicao& a, const LinhaComposicao& b) {
                         return a.quantidade < b.quantidade;
                     });
    kit_ = linhas;
    Frame2->hide();
    Command1_Click(0);
}

// --- NCM finder -------------------------------------------------------------------------------

void cprodut::Command25_Click() {
    Ampulheta ampulheta;
    RunState& s = app_.state;
    SSTab1->setCurrentIndex(1);
    const QString ncm = GRID_IMPOSTO->text(6, 2);
    if (!ncm.isEmpty()) Text15->setText(ncm);
    if (s.flag_ncm > 0) {
        Text15->setFocus();
        return;
    }
    s.flag_ncm = 1;
    // The reference table does not change while the window is open: a list read once stays.
    if (List7->count() == 0) {
        try {
            QStringList entradas;
            for (const LinhaNcm& l : listaNcm(app_.mercado()))
                entradas << entradaNcm(l);
            List7->addItems(entradas);
        } catch (const DbError& e) {
            avisar(QStringLiteral("Ocorreu o erro: ") + e.message(), Dialogs::Icon::Warning);
        }
    }
    Text15->setFocus();
}

void cprodut::pesquisarNcm(const QString& texto) {
    for (int i = 0; i < List7->count(); ++i) {
        if (List7->item(i)->text().contains(texto)) {
            List7->setCurrentRow(i);
            return;
        }
    }
}

void cprodut::escolherNcm() {
    const QListWidgetItem* item = List7->currentItem();
    if (item) {
        const QString e = item->text();
        GRID_IMPOSTO->setText(6, 2, e.left(9).trimmed());
        Text1[18]->setText(e.mid(110, 10).trimmed());
        Text1[19]->setText(e.mid(120, 10).trimmed());
    }
    SSTab1->setCurrentIndex(0);
}

// --- Special prices and seasons ---------------------------------------------------------------

void cprodut::preencherPrecosEspeciais() {
    const QStringList nomes = tiposPrecosEspeciais(app_.mercado());
    GRID_PRECOS_ESPECIAIS->clear();
    GRID_PRECOS_ESPECIAIS->setMaxRows(std::max(10, static_cast<int>(nomes.size())));
    for (int r = 0; r < static_cast<int>(nomes.size()); ++r)
        GRID_PRECOS_ESPECIAIS->setText(r + 1, 1, nomes[r]);
    GRID_PRECOS_ESPECIAIS->setActiveCell(1, 2);
    GRID_PRECOS_ESPECIAIS->setVisible(app_.state.itemSim(12) && app_.state.nivel_operador > 0);
}

void cprodut::recomecarPrecosEspeciais() {
    // The next product's prices go under the same kinds: without their names they could not be
    // stored.
    if (app_.item(36).trimmed() == QLatin1String("S")) {
        try {
            preencherPrecosEspeciais();
            return;
        } catch (const DbError& e) {
            avisar(QStringLiteral("Ocorreu o erro: ") + e.message(), Dialogs::Icon::Warning);
        }
    }
    GRID_PRECOS_ESPECIAIS->clear();
    GRID_PRECOS_ESPECIAIS->setMaxRows(10);
    GRID_PRECOS_ESPECIAIS->setActiveCell(1, 1);
}

std::vector<PrecoEspecialTela> cprodut::lerPrecosEspeciais() const {
    // Every row that holds anything: one with a price but no name is for the save to refuse.
    std::vector<PrecoEspecialTela> precos;
    for (int r = 1; r <= GRID_PRECOS_ESPECIAIS->maxRows(); ++r) {
        PrecoEspecialTela linha{GRID_PRECOS_ESPECIAIS->text(r, 1),
                                GRID_PRECOS_ESPECIAIS->text(r, 2),
                                GRID_PRECOS_ESPECIAIS->text(r, 3),
                                {}};
        if (linha.vendidoComo.trimmed().isEmpty() && linha.preco.trimmed().isEmpty() &&
            linha.quantidade.trimmed().isEmpty())
            continue;
        precos.push_back(std::move(linha));
    }
    return precos;
}

void cprodut::carregarSazonalidades() {
    List4->clear();
    List4->addItems(listaSazonalidades(app_.mercado()));
}

void cprodut::List4_Click() {
    QStringList nomes, todos;
    for (int i = 0; i < List4->count(); ++i) {
        todos << List4->item(i)->text();
        if (List4->item(i)->isSelected()) nomes << List4->item(i)->text();
    }
    const std::optional<QString> texto = textoLegivel(nomes, todos);
    if (texto) {
        Text7[0]->setText(*texto);
        return;
    }
    // The choice before this click stays: the text to be stored would read as another season.
    {
        const QSignalBlocker bloqueio(List4);
        for (int i = 0; i < List4->count(); ++i)
            List4->item(i)->setSelected(temSazonalidade(Text7[0]->text(), todos.at(i), todos));
    }
    avisar(mensagemSazonalidadesIlegiveis(nomes), Dialogs::Icon::Warning);
}

} // namespace kv
