#include "analysis/listmat.h"

#include "analysis/listagem_logs.h"
#include "analysis/logs_mes.h"
#include "common/aguarde.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/numero_digitado.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

const QString kJanelaListmat = QStringLiteral("listmat");
const QString kDataMostradaListmat = QStringLiteral("dd/MM/yyyy");
const QString kSemMovimentoListmat = QStringLiteral("SEM MOVIMENTO");
const QString kMesPesquisaListmat =
    QStringLiteral("Atenção, só posso pesquisar dentro do mesmo mes do ano.");
// The older window's listing lacks the coupon column.
constexpr int kColunasListmat = 13;

Grid* gradeDeDoisListmat(QWidget* pai, const QString& nome, const QString& titulo1,
                         const QString& titulo2) {
    Grid* g = controle<Grid>(pai, nome);
    g->setMaxCols(2);
    g->setMaxRows(1);
    g->setRowTexts(0, {titulo1, titulo2});
    g->setEditable(true);
    g->setSortOnHeadingClick(false);
    g->setFixedHeight(60);
    return g;
}

} // namespace

listmat::listmat(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaListmat);
    setWindowTitle(QStringLiteral("Sintegra Matricial"));
    auto* layout = new QVBoxLayout(this);
    auto* painel = new QHBoxLayout;
    GRID2 = gradeDeDoisListmat(this, QStringLiteral("GRID2"), QStringLiteral("Data início"),
                               QStringLiteral("Data fim"));
    grid3 = gradeDeDoisListmat(this, QStringLiteral("grid3"), QStringLiteral("Hora início"),
                               QStringLiteral("Hora fim"));
    Combo2 = controle<QComboBox>(this, QStringLiteral("Combo2"));
    Combo2->addItem(QStringLiteral("(Todos Cx)"));
    for (int n = 1; n <= 99; ++n)
        Combo2->addItem(QStringLiteral("Cx.%1").arg(n, 2, 10, QLatin1Char('0')));
    Combo2->setCurrentIndex(0);
    Command1[0] = controle<QPushButton>(this, QStringLiteral("Command1(0)"),
                                        QStringLiteral("&Pesquisar agora"));
    painel->addWidget(GRID2);
    painel->addWidget(grid3);
    painel->addWidget(Combo2);
    painel->addWidget(Command1[0]);
    layout->addLayout(painel);

    grid1 = controle<Grid>(this, QStringLiteral("grid1"));
    grid1->setMaxCols(kColunasListmat);
    grid1->setRowTexts(0, kTitulosListagem.mid(0, kColunasListmat));
    for (int c = 8; c <= kColunasListmat; ++c)
        grid1->setColAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(grid1, 1);

    const QString hoje = app_.clock().today().toString(kDataMostradaListmat);
    GRID2->setRowTexts(1, {hoje, hoje});
    grid3->setRowTexts(1, {QStringLiteral("00:00"), QStringLiteral("23:59")});

    connect(Command1[0], &QPushButton::clicked, this, &listmat::listartudo);
}

void listmat::mensagem(const QString& texto) {
    app_.dialogs().message({texto,
                            QString::fromLatin1(kTituloPellaro),
                            Dialogs::Icon::None,
                            Dialogs::Buttons::Ok,
                            {}});
}

void listmat::listartudo() {
    const MembroListagem membro = app_.item(43).toUpper() == QLatin1String("S")
                                      ? MembroListagem::Matricial
                                      : MembroListagem::Simples;
    Ampulheta ampulheta;
    grid1->clear();
    grid1->setMaxRows(0);

    FiltroLogs filtro;
    std::array<QDate, 2> dias;
    for (int c = 1; c <= 2; ++c) {
        if (GRID2->text(1, c).trimmed().isEmpty())
            GRID2->setText(1, c, app_.clock().today().toString(kDataMostradaListmat));
        const QString texto = GRID2->text(1, c).trimmed();
        dias[size_t(c - 1)] = QDate::fromString(converter_data(texto), kDataMostradaListmat);
        if (!dias[size_t(c - 1)].isValid()) {
            ampulheta.desligar();
            mensagem(QStringLiteral("Data inválida: ") + digitadoNaMensagem(texto));
            return;
        }
    }
    if (dias[0].month() != dias[1].month() || dias[0].year() != dias[1].year()) {
        ampulheta.desligar();
        mensagem(kMesPesquisaListmat);
        return;
    }
    filtro.de = dias[0];
    filtro.ate = dias[1];

    // A blank start hour is one minute past midnight here, as the older listing had it.
    const QString vazias[] = {QStringLiteral("00:01"), QStringLiteral("23:59")};
    for (int c = 1; c <= 2; ++c) {
        if (grid3->text(1, c).trimmed().isEmpty()) grid3->setText(1, c, vazias[c - 1]);
        const QString hora = grid3->text(1, c).trimmed();
        if (!(c == 1 ? horaInicial(hora) : horaFinal(hora))) {
            ampulheta.desligar();
            mensagem(QStringLiteral("Hora inválida: ") + hora +
                     QStringLiteral(". Digite a hora como HH:MM."));
            return;
        }
        (c == 1 ? filtro.horaDe : filtro.horaAte) = hora;
    }
    if (Combo2->currentIndex() > 0) filtro.maquina = Combo2->currentText().mid(3).toInt();

    const QString caminho = caminhoMesLogs(app_.paths(), mesAnoArquivo(filtro.de));
    if (!QFileInfo(caminho).isFile()) {
        ampulheta.desligar();
        mensagem(kSemMovimentoListmat);
        return;
    }
    const auto consulta = consultaListagem(filtro);
    if (!consulta) return;

    Database mes;
    QString falha;
    if (!recriarBancosTrabalho(app_.paths(), &falha) || !abrirMesLogs(mes, caminho, &falha)) {
        ampulheta.desligar();
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + falha,
                                QString::fromLatin1(kTituloPellaro));
        return;
    }
    ResumoListagem resumo;
    {
        Progresso progresso(app_, 1);
        try {
            resumo = listarLogs(mes, *consulta, membro, CriteriosListagem(), grid1->cells());
        } catch (const DbError& e) {
            grid1->clear();
            grid1->setMaxRows(0);
            ampulheta.desligar();
            app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(),
                                    QString::fromLatin1(kTituloPellaro));
            return;
        }
        progresso.avancar();
    }
    grid1->setMaxCols(kColunasListmat);
    if (resumo.linhas == 0) {
        grid1->clear();
        grid1->setMaxRows(0);
        ampulheta.desligar();
        mensagem(kSemMovimentoListmat);
        return;
    }
    ampulheta.desligar();
    QApplication::beep();
}

void listmat::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().unload(kJanelaListmat);
}

} // namespace kv
