#include "registers/cfornec.h"

#include "platform/db.h"
#include "registers/fornecedores.h"
#include "startup/app.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace kv {

namespace {

const QString kJanela = QStringLiteral("cfornec");

} // namespace

cfornec::cfornec(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanela);
    setWindowTitle(QStringLiteral("Cadastro de Fornecedores"));
    auto* layout = new QFormLayout(this);
    const char* const rotulos[15] = {
        "Código", "Razão Social", "Nome Fantasia", "Endereço", "Bairro", "Cidade", "CEP",
        "UF",     "Telefone",     "Fax",           "Contato",  "I.E.",   "CNPJ",   "Dias p/entrega",
        "OBS"};
    for (int i = 0; i < 15; ++i) {
        Text1[i] = new QLineEdit(this);
        Text1[i]->setObjectName(QStringLiteral("Text1(%1)").arg(i));
        layout->addRow(QString::fromUtf8(rotulos[i]), Text1[i]);
    }
    // The code is given on saving.
    Text1[0]->setReadOnly(true);
    auto* botoes = new QHBoxLayout;
    Command1[0] = new QPushButton(QStringLiteral("&Gravar"), this);
    Command1[0]->setObjectName(QStringLiteral("Command1(0)"));
    Command1[1] = new QPushButton(QStringLiteral("&Sair"), this);
    Command1[1]->setObjectName(QStringLiteral("Command1(1)"));
    botoes->addWidget(Command1[0]);
    botoes->addWidget(Command1[1]);
    layout->addRow(botoes);
    connect(Command1[0], &QPushButton::clicked, this, &cfornec::gravar);
    connect(Command1[1], &QPushButton::clicked, this, &QWidget::close);
}

void cfornec::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    RunState& s = app_.state;
    if (evento->spontaneous() || s.modo_abertura != 1) return;
    s.modo_abertura = 0;
    // A CNPJ handed over by an invoice window stays as it was typed there.
    Text1[12]->setReadOnly(!Text1[12]->text().isEmpty());
    Text1[Text1[12]->text().isEmpty() ? 12 : 1]->setFocus();
}

void cfornec::gravar() {
    Fornecedor f;
    QString* const campos[15] = {nullptr,    &f.razaosoc, &f.fantasia, &f.endereco, &f.bairro,
                                 &f.cidade,  &f.cep,      &f.uf,       &f.telefone, &f.fax,
                                 &f.contato, &f.ie,       &f.cgc,      &f.status,   &f.obs};
    for (int i = 1; i < 15; ++i)
        *campos[i] = Text1[i]->text();
    try {
        Text1[0]->setText(QString::number(gravarFornecedor(app_.mercado(), f)));
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(), kTituloPellaro);
        return;
    }
    if (app_.state.modo_fornecedor_nota == 1) {
        close();
        return;
    }
    for (QLineEdit* campo : Text1) {
        campo->clear();
        campo->setReadOnly(campo == Text1[0]);
    }
    Text1[1]->setFocus();
}

void cfornec::closeEvent(QCloseEvent* evento) {
    app_.state.modo_fornecedor_nota = 12;
    evento->accept();
    app_.windows().unload(kJanela);
}

} // namespace kv
