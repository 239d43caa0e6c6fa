#include "registers/Form_Fornecedores.h"

#include "common/ver_nota.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "registers/cadastros.h"
#include "registers/fornecedores.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>

namespace kv {

namespace {

const QString kTituloPesquisaFornecedores = QStringLiteral("TorvaleQX");
const QColor kAmareloPesquisaFornecedores(255, 255, 0);
constexpr int kColunaCodigo = 8;
constexpr int kColunaNota = 2;
constexpr int kUltimasCompras = 50;

} // namespace

void Form_Fornecedores::ligarEventosPesquisa() {
    grid_pesquisa->installEventFilter(this);
    connect(Text2, &QLineEdit::textChanged, this, [this] { carregafornecedores(); });
    for (QRadioButton* opcao : Option1) {
        connect(opcao, &QRadioButton::clicked, this, [this] {
            // Emptying a box that held text is a change: the search runs on an empty text.
            Text2->clear();
            Text2->setFocus(Qt::OtherFocusReason);
        });
    }
    connect(grid_pesquisa, &Grid::cellDoubleClicked, this,
            [this](int linha, int) { abrirDaPesquisa(linha); });
    connect(grid_pesquisa, &Grid::currentRowChanged, this,
            [this](int linha, int) { destaque_.destacar(*grid_pesquisa, linha); });
    connect(grid_pesquisa, &Grid::headingClicked, this, [this](int coluna) {
        app_.state.coluna_ordenacao = coluna;
        realcarAposOrdenar();
    });
    connect(grid1, &Grid::cellDoubleClicked, this,
            [this](int linha, int) { grid1_DblClick(linha); });
    connect(grid1, &Grid::headingClicked, this,
            [this](int coluna) { grid1->setProperty("Tag", coluna); });
}

void Form_Fornecedores::realcarAposOrdenar() {
    // The sort took the yellow row along with its row.
    destaque_.esquecer();
    for (int r = 1; r <= grid_pesquisa->maxRows(); ++r) {
        if (grid_pesquisa->backColor(r, 1) == kAmareloPesquisaFornecedores) {
            destaque_.destacar(*grid_pesquisa, r);
            break;
        }
    }
}

void Form_Fornecedores::limparPesquisa() {
    destaque_.esquecer();
    grid_pesquisa->clear();
    grid_pesquisa->setMaxRows(0);
}

void Form_Fornecedores::carregafornecedores() {
    const CampoPesquisaFornecedor campo = Option1[0]->isChecked() ? CampoPesquisaFornecedor::Razao
                                          : Option1[1]->isChecked()
                                              ? CampoPesquisaFornecedor::Fantasia
                                              : CampoPesquisaFornecedor::Cnpj;
    Ampulheta ampulheta;
    limparPesquisa();
    std::vector<Fornecedor> linhas;
    try {
        linhas = pesquisarFornecedores(app_.mercado(), campo, Text2->text());
    } catch (const DbError& e) {
        ampulheta.desligar();
        registrarErro(e.message(), QStringLiteral("Sub carregafornecedores"));
        return;
    }
    grid_pesquisa->setMaxRows(static_cast<int>(linhas.size()));
    int r = 0;
    for (const Fornecedor& f : linhas) {
        grid_pesquisa->setRowTexts(
            ++r,
            {campo == CampoPesquisaFornecedor::Razao ? f.razaosoc : f.fantasia, f.cgc, f.telefone,
             f.fax, f.contato, f.email, f.uf.trimmed(), QString::number(f.codigo)});
    }
}

bool Form_Fornecedores::teclaPesquisa(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::KeyPress) return false;
    auto* tecla = static_cast<QKeyEvent*>(evento);
    if (objeto == Text2) {
        if (tecla->key() == Qt::Key_Down) {
            if (grid_pesquisa->maxRows() < 1) return false;
            grid_pesquisa->setActiveCell(1, 1);
            destaque_.destacar(*grid_pesquisa, 1);
            grid_pesquisa->setFocus(Qt::OtherFocusReason);
            return true;
        }
        // The CNPJ/CPF is searched as digits: any other character is refused.
        if (Option1[2]->isChecked() && !tecla->text().isEmpty() &&
            tecla->key() != Qt::Key_Backspace) {
            const QString t = tecla->text();
            const bool digitos = std::all_of(t.begin(), t.end(), [](QChar c) {
                return c >= QLatin1Char('0') && c <= QLatin1Char('9');
            });
            if (!digitos) return true;
        }
        return false;
    }
    if (objeto == grid_pesquisa) {
        const int k = tecla->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter) {
            if (grid_pesquisa->activeRow() < 1) return false;
            abrirDaPesquisa(grid_pesquisa->activeRow());
            return true;
        }
        if (k == Qt::Key_Escape || k == Qt::Key_Backspace) {
            Text2->end(false);
            Text2->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return false;
}

void Form_Fornecedores::abrirDaPesquisa(int linha) {
    if (linha < 1 || linha > grid_pesquisa->maxRows()) return;
    const qint64 codigo = grid_pesquisa->text(linha, kColunaCodigo).toLongLong();
    grid1->clear();
    grid1->setMaxRows(0);
    if (!carregarFornecedor(codigo)) return;
    Frame5->hide();
    ficha_->setEnabled(true);
    codigo_ = codigo;
    modo_edicao = -1;
    const bool grava = podeGravarCadastros(app_.state);
    Command1[1]->setEnabled(grava);
    Command1[4]->setEnabled(grava);
    ComprasFornecedor();
}

bool Form_Fornecedores::carregarFornecedor(qint64 codigo) {
    std::optional<Fornecedor> f;
    try {
        f = lerFornecedor(app_.mercado(), codigo);
    } catch (const DbError& e) {
        app_.dialogs().message({QStringLiteral("Ocorreu o erro: ") + e.message(),
                                kTituloPesquisaFornecedores,
                                Dialogs::Icon::Warning,
                                Dialogs::Buttons::Ok,
                                {}});
        return false;
    }
    if (!f) {
        // Removed by another machine since the search: the search stays on screen.
        app_.dialogs().warning(QStringLiteral("Fornecedor não encontrado."),
                               kTituloPesquisaFornecedores);
        return false;
    }
    lido_ = *f;
    habilitarCaixas(true);
    limparCaixas();
    // The CNPJ/CPF of an existing supplier is not changed here: invoices refer to it.
    Text1[1]->setEnabled(false);
    definirTexto(0, f->razaosoc);
    definirTexto(1, f->cgc);
    definirTexto(2, f->endereco);
    definirTexto(3, f->numero);
    definirTexto(4, f->complemento);
    definirTexto(5, f->bairro);
    definirTexto(6, f->cidade);
    definirTexto(7, f->cep);
    definirTexto(8, f->uf);
    definirTexto(9, f->telefone);
    definirTexto(10, f->fax);
    definirTexto(11, f->contato);
    definirTexto(12, f->email);
    definirTexto(14, f->obs);
    definirTexto(15, f->ie);
    definirTexto(16, f->fantasia);
    const int status = f->status.toInt();
    Check4->setCheckState(status == 1   ? Qt::Checked
                          : status == 2 ? Qt::PartiallyChecked
                                        : Qt::Unchecked);
    return true;
}

void Form_Fornecedores::ComprasFornecedor() {
    grid1->clear();
    grid1->setMaxRows(0);
    std::vector<CompraFornecedor> compras;
    try {
        compras = ultimasCompras(app_.mercado(), texto(1).trimmed(), kUltimasCompras);
    } catch (const DbError& e) {
        registrarErro(e.message(), QStringLiteral("Sub ComprasFornecedor"));
        return;
    }
    grid1->setMaxRows(static_cast<int>(compras.size()));
    int r = 0;
    for (const CompraFornecedor& c : compras)
        grid1->setRowTexts(
            ++r,
            {c.emissao.isValid() ? c.emissao.toString(QStringLiteral("dd/MM/yyyy")) : QString(),
             c.numero, c.total.toString()});
}

void Form_Fornecedores::grid1_DblClick(int linha) {
    if (linha < 1 || linha > grid1->maxRows()) return;
    const QString numero = grid1->text(linha, kColunaNota);
    if (valorNumerico(numero) == 0) return;
    {
        Ampulheta ampulheta;
        // The invoice lines carry the supplier's CGC as this register stores it.
        verNota(app_, {texto(0).trimmed(), numero, QString(), texto(1).trimmed()});
    }
    app_.state.modo_abertura = 2;
}

} // namespace kv
