#include "registers/DESATIV.h"

#include "common/conflito.h"
#include "platform/ampulheta.h"
#include "platform/dialogs.h"
#include "platform/quantity.h"
#include "product/ficha_interno.h"
#include "product/ficha_produto.h"
#include "registers/reativacao.h"
#include "startup/app.h"

#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QSqlQuery>

namespace kv {

namespace {

const QString kPerguntaReativar =
    QStringLiteral("Tem certeza que deseja REATIVAR este(s) produto(s)? ");

// Titles as the matrix printout heads the same columns, so that both say what they show.
const QStringList kTitulos{QStringLiteral("Código"),    QStringLiteral("Descrição"),
                           QStringLiteral("P.Venda"),   QStringLiteral("Último Fornecedor"),
                           QStringLiteral("Grupo"),     QStringLiteral("Unidade"),
                           QStringLiteral("Sit.Trib."), QStringLiteral("Qtd.Etiq.")};

// The code in its 12-digit form, to compare codes stored with or without leading zeros.
QString chave(const QString& codigo) {
    return ficha::formasDoCodigo(codigo).constFirst().toString();
}

// The code of a list row's first cell: the text before its first "-".
QString codigoDaCelulaDesativ(const QString& celula) {
    return celula.section(QLatin1Char('-'), 0, 0).trimmed();
}

} // namespace

DESATIV::DESATIV(App& app, ProcessRunner& processos, QWidget* parent)
    : Listagem(app, processos, QStringLiteral("DESATIV"), parent) {
    setObjectName(QStringLiteral("DESATIV"));
    setWindowTitle(QStringLiteral("Produto desativados"));
    resize(900, 560);
    definirColunas(kTitulos, {125, 300, 80, 160, 140, 60, 60, 70});
    for (int c : {3, 7, 8})
        grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    mostrarFaixaPesquisa();
    setAbreFicha(true, QStringLiteral("Para ATIVAR um produto, clique na coluna do seu número "
                                      "selecionando-o e acione ATIVAR"));

    // The list is read once: no rebuild button.
    botaoReconstruir()->hide();
    botaoReconstruir()->setObjectName(QStringLiteral("Reconstruir"));
    Command1[2] = botaoImprimir();
    Command1[2]->setObjectName(QStringLiteral("Command1(2)"));
    Command1[1] = botaoSair();
    Command1[0] = botao(0, QStringLiteral("&Ativar este produto"));
    connect(Command1[0], &QPushButton::clicked, this, &DESATIV::ativar);
    // Read-only operators see the list but cannot bring products back.
    Command1[0]->setEnabled(podeGravarFicha(app_.state));

    relendo();
}

Listagem::Consulta DESATIV::consulta() {
    return {QStringLiteral("SELECT %1 FROM PRODUTOS_INATIVOS ORDER BY COD_PRODUTO")
                .arg(QLatin1String(kColunasListadasInativo)),
            {}};
}

std::optional<QStringList> DESATIV::linha(const QSqlQuery& r) {
    return textosInativo([&r](int i) { return r.value(i); }) << QStringLiteral("0");
}

void DESATIV::relendo() {
    Listagem::relendo();
    if (grid1->maxRows() == 0)
        app_.dialogs().warning(QStringLiteral("Não há inativos."),
                               QString::fromUtf8(kTituloPellaro));
}

QList<int> DESATIV::linhasEscolhidas() const {
    QList<int> linhas;
    if (grid1->maxRows() == 0) return linhas;
    if (const std::optional<GridBlock> b = grid1->selectedBlock()) {
        for (int l = std::max(b->row, 1); l <= std::min(b->row2, grid1->maxRows()); ++l)
            linhas << l;
    } else if (const int l = grid1->activeRow(); l >= 1 && l <= grid1->maxRows()) {
        linhas << l;
    }
    return linhas;
}

void DESATIV::ativar() {
    Dialogs& dialogos = app_.dialogs();
    if (!podeGravarFicha(app_.state)) {
        mostrarResultadoFicha(dialogos, semPermissaoFicha());
        return;
    }
    const QList<int> linhas = linhasEscolhidas();
    if (linhas.isEmpty()) return;
    if (!dialogos.ask(kPerguntaReativar, QString::fromUtf8(kTituloPellaro), Dialogs::Icon::Critical,
                      Dialogs::Answer::No))
        return;

    // Each row is picked as shown: a code can have more than one inactive row.
    QList<InativoEscolhido> escolhidos;
    for (int l : linhas) {
        InativoEscolhido e{codigoDaCelulaDesativ(grid1->text(l, 1)), {}};
        for (int c = 1; c < kTitulos.size(); ++c)
            e.mostrado << grid1->text(l, c);
        escolhidos << e;
    }
    ResultadoReativacao r;
    {
        Ampulheta ampulheta;
        r = reativarInativos(app_, escolhidos, false);
    }
    if (!r.resultado) {
        mostrarResultadoFicha(dialogos, r.resultado);
        return;
    }
    if (!r.alterados.isEmpty()) {
        dialogos.warning(mensagemOutraMaquina(), QString::fromUtf8(kTituloPellaro));
        relendo();
    } else {
        QList<int> trazidas;
        for (int e : r.trazidos)
            trazidas << linhas.at(e);
        retirarDaLista(trazidas, r.jaReativados);
    }
    if (!r.conflitos.isEmpty())
        dialogos.warning(QString::fromUtf8(kReativacaoConflito) +
                             r.conflitos.join(QStringLiteral(", ")),
                         QString::fromUtf8(kTituloPellaro));
    if (!r.jaReativados.isEmpty())
        dialogos.info(QStringLiteral("Já reativado em outra máquina: ") +
                          r.jaReativados.join(QStringLiteral(", ")),
                      QString::fromUtf8(kTituloPellaro));
}

void DESATIV::retirarDaLista(const QList<int>& trazidas, const QStringList& semInativos) {
    QSet<QString> chaves;
    for (const QString& c : semInativos)
        chaves.insert(chave(c));
    for (int l = grid1->maxRows(); l >= 1; --l) {
        if (!trazidas.contains(l) &&
            !chaves.contains(chave(codigoDaCelulaDesativ(grid1->text(l, 1)))))
            continue;
        grid1->deleteRows(l);
        grid1->setMaxRows(grid1->maxRows() - 1);
    }
    grid1->clearSelection();
}

} // namespace kv
