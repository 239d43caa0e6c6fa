#include "registers/Form_Produtos.h"

#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/grid.h"
#include "platform/numero_digitado.h"
#include "registers/pesquisa_produtos.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <array>

namespace kv {

namespace {

const QColor kAmareloPesquisaProdutos(255, 255, 0);

// The promotion and stock cells of a row, when they carry their own colour.
std::array<QColor, 2> coresProprias(const Grid& g, int linha) {
    std::array<QColor, 2> cores;
    if (linha < 1 || linha > g.maxRows()) return cores;
    if (g.backColor(linha, kColunaPromocao) == corPromocaoPesquisa())
        cores[0] = corPromocaoPesquisa();
    if (g.backColor(linha, kColunaEstoque) == corEstoqueNegativo()) cores[1] = corEstoqueNegativo();
    return cores;
}

void repor(Grid& g, int linha, const std::array<QColor, 2>& cores) {
    if (linha < 1 || linha > g.maxRows()) return;
    if (cores[0].isValid()) g.setBackColor(linha, kColunaPromocao, cores[0]);
    if (cores[1].isValid()) g.setBackColor(linha, kColunaEstoque, cores[1]);
}

// Moves the yellow row; the promotion and stock cells of both rows keep their colour.
void realcar(Grid& g, DestaqueLinha& d, int linha) {
    const int antiga = d.linha();
    const std::array<QColor, 2> coresAntiga = coresProprias(g, antiga);
    const std::array<QColor, 2> coresNova = coresProprias(g, linha);
    d.destacar(g, linha);
    repor(g, antiga, coresAntiga);
    repor(g, linha, coresNova);
}

} // namespace

void Form_Produtos::ligarEventosPesquisa() {
    grid_pesquisa->setMaxCols(kColunaEtiqueta);
    grid_pesquisa->setColType(kColunaEtiqueta, CellType::CheckBox);
    // Only the label mark is the operator's to change.
    grid_pesquisa->setEditable(true);
    for (int c = 1; c < kColunaEtiqueta; ++c)
        grid_pesquisa->setColLocked(c, true);
    grid_pesquisa->installEventFilter(this);
    Text2->installEventFilter(this);

    connect(Text2, &QLineEdit::textChanged, this, [this] {
        if (pesquisando_) {
            pesquisa_pendente_ = true;
            return;
        }
        QPointer<Form_Produtos> eu(this);
        pesquisando_ = true;
        do {
            pesquisa_pendente_ = false;
            // Keys already typed run first; one search then serves them all.
            QCoreApplication::processEvents();
            if (!eu) return;
            PesquisarProdutos();
        } while (pesquisa_pendente_);
        pesquisando_ = false;
    });
    connect(Command6, &QPushButton::clicked, this, [this] { PesquisarProdutos(); });
    for (QRadioButton* opcao : Option1)
        connect(opcao, &QRadioButton::clicked, this,
                [this] { Text2->setFocus(Qt::OtherFocusReason); });
    connect(grid_pesquisa, &Grid::cellDoubleClicked, this, [this](int linha, int coluna) {
        if (linha < 1 || linha > grid_pesquisa->maxRows()) return;
        if (grid_pesquisa->activeRow() != linha)
            grid_pesquisa->setActiveCell(linha, std::max(coluna, 1));
        modoFicha();
    });
    connect(grid_pesquisa, &Grid::currentRowChanged, this,
            [this](int linha, int) { realcar(*grid_pesquisa, destaque_pesquisa_, linha); });
    connect(grid_pesquisa, &Grid::headingClicked, this, [this](int coluna) {
        // The grid sorted its rows under the hourglass; the yellow row went with its row.
        grid_pesquisa->setProperty("Tag", coluna);
        app_.state.coluna_ordenacao = coluna;
        for (int r = 1; r <= grid_pesquisa->maxRows(); ++r) {
            if (grid_pesquisa->backColor(r, 1) == kAmareloPesquisaProdutos) {
                realcar(*grid_pesquisa, destaque_pesquisa_, r);
                break;
            }
        }
    });
    connect(Check4, &QCheckBox::toggled, this, [this](bool marcado) {
        for (int r = 1; r <= grid_pesquisa->maxRows(); ++r)
            grid_pesquisa->setChecked(r, kColunaEtiqueta, marcado);
    });
    connect(grid_vazios, &Grid::cellDoubleClicked, this, [this](int, int coluna) {
        if (coluna < 1 || coluna > grid_vazios->maxCols()) return;
        const QString numero = grid_vazios->text(1, coluna).trimmed();
        if (numero.isEmpty()) return;
        Text1[0]->setText(numero);
        Text1[0]->setFocus(Qt::OtherFocusReason);
        // The code box's leaving check zero-fills the code and shows its check digit.
        sairCampo(0);
        Text1[1]->setFocus(Qt::OtherFocusReason);
    });
}

void Form_Produtos::PesquisarProdutos() {
    FiltroPesquisa filtro;
    filtro.opcao = Option1[0]->isChecked()   ? OpcaoPesquisa::Inicio
                   : Option1[1]->isChecked() ? OpcaoPesquisa::QualquerParte
                                             : OpcaoPesquisa::Codigo;
    filtro.texto = Text2->text();
    filtro.primeiros200 = Check3->isChecked();
    if (Combo6[0]->currentIndex() > 0) filtro.fornecedor = Combo6[0]->currentText();
    if (Combo6[1]->currentIndex() > 0) filtro.grupo = Combo6[1]->currentText();

    Ampulheta ampulheta;
    destaque_pesquisa_.esquecer();
    try {
        preencherPesquisa(grid_pesquisa->cells(), app_.mercado(), filtro);
    } catch (const DbError&) {
        // A search that fails finds nothing; the operator types on.
        grid_pesquisa->clear();
        grid_pesquisa->setMaxRows(0);
    }
}

void Form_Produtos::codVazios() {
    grid_vazios->clear();
    grid_vazios->setMaxCols(0);
    grid_vazios->setMaxRows(1);
    // A limit that is no count lists nothing; proposing a code says why.
    const NumeroDigitado limite = lerLimiteVazios();
    if (!limite.ok()) return;
    std::vector<qint64> livres;
    try {
        livres = codigosLivres(app_.mercado(), static_cast<int>(limite.inteiro()));
    } catch (const DbError&) {
        return; // the list is a help: without it the operator types a code
    }
    const int largura = QFontMetrics(grid_vazios->font()).averageCharWidth() * 9 / 2;
    grid_vazios->setMaxCols(static_cast<int>(livres.size()));
    for (int c = 1; c <= static_cast<int>(livres.size()); ++c) {
        grid_vazios->setText(1, c, QString::number(livres[static_cast<size_t>(c - 1)]));
        grid_vazios->setColWidth(c, largura);
        grid_vazios->alargarAoConteudo(c);
    }
}

NumeroDigitado Form_Produtos::lerLimiteVazios() const {
    return lerNumeroDigitado(Text4->text(),
                             {QStringLiteral("Códigos vazios"), TipoNumero::Contagem, false, true});
}

void Form_Produtos::codigos_vazios() {
    const NumeroDigitado limite = lerLimiteVazios();
    if (!limite.ok()) {
        app_.dialogs().message({limite.erro,
                                QString::fromUtf8(kTituloTorvaleQX),
                                Dialogs::Icon::Warning,
                                Dialogs::Buttons::Ok,
                                {}});
        devolverFoco(Text4);
        return;
    }
    std::optional<QString> codigo;
    bool vazio = false;
    try {
        vazio = catalogoVazio(app_.mercado());
        codigo = primeiroCodigoLivre(app_.mercado(), static_cast<int>(limite.inteiro()));
    } catch (const DbError&) {
        return; // the code box stays as it was
    }
    if (vazio) {
        Text1[0]->setText(codigo.value_or(codigoInterno(1)));
        Text1[0]->setFocus(Qt::OtherFocusReason);
        Text1[0]->end(false);
        return;
    }
    if (!codigo) return;
    Text1[0]->setText(*codigo);
    Label5->setText(digito_ean13(*codigo));
    Text1[0]->setFocus(Qt::OtherFocusReason);
    Text1[0]->selectAll();
}

bool Form_Produtos::eventoPesquisa(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return false;
    const int tecla = static_cast<QKeyEvent*>(evento)->key();
    if (objeto == Text2 && tecla == Qt::Key_Down) {
        if (grid_pesquisa->maxRows() < 1) return false;
        grid_pesquisa->setActiveCell(1, 2);
        realcar(*grid_pesquisa, destaque_pesquisa_, 1);
        grid_pesquisa->setFocus(Qt::OtherFocusReason);
        return true;
    }
    if (objeto == grid_pesquisa) {
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter) {
            if (grid_pesquisa->activeRow() < 1) return false;
            modoFicha();
            return true;
        }
        if (tecla == Qt::Key_Escape || tecla == Qt::Key_Backspace) {
            Text2->end(false);
            Text2->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

} // namespace kv
