#include "startup/CONFDATA.h"

#include "startup/app.h"
#include "startup/utilities.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

CONFDATA::CONFDATA(App& app, QWidget* parent) : QDialog(parent), app_(app) {
    setWindowTitle(QStringLiteral("Confere data"));
    auto* layout = new QVBoxLayout(this);
    Label1 = new QLabel(QStringLiteral("ATENÇÃO"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont forte = Label1->font();
    forte.setBold(true);
    forte.setPointSize(forte.pointSize() * 3 / 2);
    Label1->setFont(forte);
    Label2 = new QLabel(QStringLiteral("HOJE SÃO ") +
                            app_.clock().today().toString(QStringLiteral("dd/MM/yyyy")) +
                            QStringLiteral(", ESTÁ CORRETO?"),
                        this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setFont(forte);
    layout->addWidget(Label1, 0, Qt::AlignCenter);
    layout->addWidget(Label2, 0, Qt::AlignCenter);

    auto* botoes = new QHBoxLayout;
    Command1_0 = new QPushButton(QStringLiteral("&SIM"), this);
    Command1_0->setObjectName(QStringLiteral("Command1(0)"));
    Command1_1 = new QPushButton(QStringLiteral("&NÃO"), this);
    Command1_1->setObjectName(QStringLiteral("Command1(1)"));
    // Enter answers "&NÃO" unless the operator moves to "&SIM".
    Command1_1->setDefault(true);
    Command1_1->setFocus();
    botoes->addWidget(Command1_0);
    botoes->addWidget(Command1_1);
    layout->addLayout(botoes);

    Frame1 = new QGroupBox(
        QStringLiteral("            DIGITE A DATA CORRETA ABAIXO.               "), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    auto* quadro = new QHBoxLayout(Frame1);
    GRID1 = new QLineEdit(Frame1);
    GRID1->setObjectName(QStringLiteral("GRID1"));
    Command2 = new QPushButton(QStringLiteral("&OK"), Frame1);
    Command2->setObjectName(QStringLiteral("Command2"));
    quadro->addWidget(GRID1);
    quadro->addWidget(Command2);
    layout->addWidget(Frame1);
    Frame1->hide();

    connect(Command1_0, &QPushButton::clicked, this, &CONFDATA::sim);
    connect(Command1_1, &QPushButton::clicked, this, &CONFDATA::nao);
    connect(Command2, &QPushButton::clicked, this, &CONFDATA::ok);
}

void CONFDATA::esvaziarTabEstatLog() {
    try {
        app_.mercado().exec(QStringLiteral("DELETE FROM TABESTATLOG"));
    } catch (const DbError&) {
        // A work table of the statistics: nothing is lost when it cannot be emptied now.
    }
}

void CONFDATA::fechar() {
    app_.windows().unload(QStringLiteral("CONFDATA"));
}

void CONFDATA::sim() {
    esvaziarTabEstatLog();
    app_.state.resposta_sim_nao = kRespostaSim;
    fechar();
}

void CONFDATA::nao() {
    esvaziarTabEstatLog();
    // The operator says the machine's date is wrong: until a date is confirmed, nothing of the
    // day may run on it, however the window is closed.
    app_.state.resposta_sim_nao = kRespostaDataErrada;
    Frame1->show();
    Command1_0->setEnabled(false);
    Command1_1->setEnabled(false);
    Command2->setDefault(true);
    GRID1->setFocus();
}

void CONFDATA::ok() {
    const QString digitada = converter_data(GRID1->text().trimmed());
    if (digitada.isEmpty()) {
        Frame1->hide();
        Command1_0->setEnabled(true);
        Command1_1->setEnabled(true);
        Command1_1->setDefault(true);
        Command1_1->setFocus();
        return;
    }
    // The operator typed the machine's own date: it was right after all.
    if (digitada == app_.clock().today().toString(QStringLiteral("dd/MM/yyyy"))) {
        app_.state.resposta_sim_nao = kRespostaSim;
        fechar();
        return;
    }
    // Another date: the machine's clock is wrong, and the day's snapshot, archive, trim and
    // markers would be filed under a wrong day.
    app_.state.resposta_sim_nao = kRespostaDataErrada;
    fechar();
    app_.dialogs().warning(
        QStringLiteral("A DATA DESTE COMPUTADOR ESTÁ ERRADA. CORRIJA A DATA DO SISTEMA: O AJUSTE "
                       "DIÁRIO DO ESTOQUE SÓ SERÁ FEITO COM A DATA CERTA."),
        QStringLiteral("ATENÇÃO"));
}

bool confirmarData(App& app) {
    app.state.resposta_sim_nao = kRespostaNao;
    app.windows().showModal(QStringLiteral("CONFDATA"));
    app.windows().unload(QStringLiteral("CONFDATA"));
    return app.state.resposta_sim_nao == kRespostaSim;
}

} // namespace kv
