#include "registers/GERALGRP.h"

#include "common/conflito.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/dialogs.h"
#include "platform/numero_digitado.h"
#include "registers/cadastros.h"
#include "registers/grupos.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QSqlQuery>

namespace kv {

namespace {

constexpr int kCodigoGeralgrp = 1;
constexpr int kDescricaoGeralgrp = 2;
constexpr int kLucro = 3;

// The "% Lucro" editor takes digits and one decimal point only ("," typed becomes ".").
class TeclasNumericas : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* alvo, QEvent* evento) override {
        if (evento->type() != QEvent::KeyPress) return false;
        auto* editor = qobject_cast<QLineEdit*>(alvo);
        return editor && filtrar_tecla_numerica(editor, static_cast<QKeyEvent*>(evento), true);
    }
};

} // namespace

GERALGRP::GERALGRP(App& app, ProcessRunner& processos, QWidget* parent)
    : Listagem(app, processos, QStringLiteral("GERALGRP"), parent) {
    setObjectName(QStringLiteral("GERALGRP"));
    setWindowTitle(QStringLiteral("Listagem Geral de Grupos"));
    resize(540, 520);
    definirColunas(
        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("% Lucro")},
        {70, 300, 80});
    grid1->setColAlignment(kLucro, Qt::AlignRight | Qt::AlignVCenter);

    somenteOrdenacao();
    // The window sorts, so that what was read follows each row.
    grid1->setSortOnHeadingClick(false);
    connect(grid1, &Grid::headingClicked, this, [this](int coluna) {
        Ampulheta ampulheta;
        const std::vector<int> ordem = grid1->sortByColumn(coluna);
        std::vector<Lido> lidos;
        lidos.reserve(lidos_.size());
        for (const int antes : ordem)
            lidos.push_back(lidos_.at(std::size_t(antes - 1)));
        lidos_ = std::move(lidos);
        app_.state.coluna_ordenacao = coluna;
    });

    Command1[0] = botaoImprimir();
    Command1[1] = botao(1, QStringLiteral("&Gravar"));
    Command1[2] = botaoReconstruir();
    Command1[3] = botaoSair();
    Command1[2]->hide();
    Command1[3]->setObjectName(QStringLiteral("Command1(3)"));
    connect(Command1[1], &QPushButton::clicked, this, &GERALGRP::gravar);

    const bool escreve = podeGravarCadastros(app_.state);
    Command1[1]->setEnabled(escreve);
    grid1->setEditable(escreve);
    grid1->setVirgulaComoPonto(true);
    grid1->setColLocked(kCodigoGeralgrp, true);
    grid1->setColLocked(kDescricaoGeralgrp, true);
    // "% Lucro" takes numbers only, at most as wide as the products' own percentage.
    grid1->setPreparaEditor([](QLineEdit* editor, int coluna) {
        if (coluna != kLucro) return;
        editor->setMaxLength(
            tamanhoColuna(QStringLiteral("PRODUTOS"), QStringLiteral("PERCENTUALLUCRO")));
        editor->installEventFilter(new TeclasNumericas(editor));
    });

    app_.state.modo_abertura = 0;
    relendo();
}

void GERALGRP::relendo() {
    lidos_.clear();
    Listagem::relendo();
}

Listagem::Consulta GERALGRP::consulta() {
    return {grupos::consultaPercentuais(), {}};
}

std::optional<QStringList> GERALGRP::linha(const QSqlQuery& r) {
    const QVariant lucro = r.value(2);
    // Whole and plain: every decimal stored, never an exponent.
    const QString mostrado =
        lucro.isNull() ? QString()
                       : QString::number(lucro.toDouble(), 'f', QLocale::FloatingPointShortest);
    lidos_.push_back({lucro.isNull() ? QVariant() : QVariant(lucro.toDouble()), mostrado});
    return QStringList{QStringLiteral("%1").arg(r.value(0).toLongLong(), 4, 10, QLatin1Char('0')),
                       r.value(1).toString(), mostrado};
}

void GERALGRP::reconstruirListagem() {
    grid1->setFocus();
}

void GERALGRP::gravar() {
    Dialogs& dialogos = app_.dialogs();
    std::vector<grupos::Percentual> percentuais;
    for (int l = 1; l <= grid1->maxRows(); ++l) {
        const qint64 codigo = grid1->text(l, kCodigoGeralgrp).toLongLong();
        const QString descricao = grid1->text(l, kDescricaoGeralgrp);
        const Lido& lido = lidos_.at(std::size_t(l - 1));
        // Only typed cells are read and written: one left as shown keeps what is stored.
        if (grid1->text(l, kLucro) == lido.mostrado) continue;
        // An empty cell is 0; one that is no percentage refuses the whole save on its cell.
        const NumeroDigitado lucro =
            lerNumeroDigitado(grid1->text(l, kLucro),
                              {QStringLiteral("% Lucro"), TipoNumero::Percentual, false, true});
        if (!lucro.ok()) {
            dialogos.warning(lucro.erro);
            grid1->setActiveCell(l, kLucro);
            grid1->setFocus();
            return;
        }
        percentuais.push_back({codigo, lucro.valor, lido.lucro, descricao});
    }
    grupos::Resultado gravado;
    try {
        gravado = grupos::gravarPercentuais(app_, percentuais);
    } catch (const DbError& e) {
        dialogos.critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    const grupos::Desfecho desfecho = gravado.desfecho;
    if (desfecho == grupos::Desfecho::Repetido) {
        dialogos.warning(
            QStringLiteral("O grupo %1 - %2 está cadastrado duas vezes, com o mesmo % Lucro: "
                           "corrija-o no cadastro de grupos. Nada foi gravado.")
                .arg(gravado.codigo, 4, 10, QLatin1Char('0'))
                .arg(gravado.descricao));
        return;
    }
    if (desfecho == grupos::Desfecho::SemDireito) {
        dialogos.warning(QString::fromUtf8(kSemPermissaoCadastro));
        return;
    }
    if (desfecho == grupos::Desfecho::Alterado) {
        dialogos.warning(mensagemOutraMaquina());
        relendo();
        return;
    }
    dialogos.message(
        {QStringLiteral("Gravado."), {}, Dialogs::Icon::None, Dialogs::Buttons::Ok, {}});
    sair();
}

} // namespace kv
