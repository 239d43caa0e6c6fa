#include "invoices/DEPLOJA_substituto.h"

#include "startup/app.h"

#include <QCloseEvent>
#include <QPushButton>
#include <QVBoxLayout>

namespace kv {

namespace {

const QString kJanela = QStringLiteral("DEPLOJA");

} // namespace

DEPLOJA::DEPLOJA(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanela);
    setWindowTitle(QStringLiteral("Depósito para o Salão"));
    auto* layout = new QVBoxLayout(this);
    Command1 = new QPushButton(QStringLiteral("&Sair"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    layout->addStretch();
    layout->addWidget(Command1);
    connect(Command1, &QPushButton::clicked, this, &QWidget::close);
}

void DEPLOJA::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().unload(kJanela);
}

} // namespace kv
