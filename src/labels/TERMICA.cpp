#include "labels/TERMICA.h"

#include "common/conflito.h"
#include "labels/etiquetas.h"
#include "labels/etiquetas_diretas.h"
#include "labels/schema.h"
#include "platform/controles.h"
#include "platform/files.h"
#include "platform/grid.h"
#include "platform/impressora_texto.h"
#include "platform/printers.h"
#include "startup/app.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace kv {

namespace {

const QString kJanelaTermica = QStringLiteral("TERMICA");
const QString kSemImpressora = QStringLiteral("(sem impressora)");
const QString kInstrucoes =
    QStringLiteral("Instruções de como configurar esta impressora no Windows");
const QString kDescricaoBaixa =
    QStringLiteral("A posição da descrição (linha 1) precisa ser de 200 ou mais.");

const QString kNomeForaDoArquivo =
    QStringLiteral("O nome da impressora \"%1\" tem caracteres que o arquivo C:\\TVL\\TERMICA.DAD "
                   "não guarda. Dê outro nome a ela no Windows e escolha-a de novo.");

// A printer as the list shows it: its device name, " ON " and its port.
QString entradaDaLista(const QString& nome, const QString& porta) {
    return nome + QStringLiteral(" ON ") + porta;
}

// The installation notes, one line of the box each; every box ends with an empty line.
const QStringList kNotaDatamax = {
    QStringLiteral("ADICIONE A IMPRESSORA NORMALMENTE OU USE OS "),
    QStringLiteral("DRIVERS QUE ESTAO NA PASTA 'TORVALE\\TERMICAS\\DATAMAX', "),
    QStringLiteral("NAO PRECISA IMPRIMIR A PAGINA DE TESTE DO "),
    QStringLiteral("WINDOWS. APOS A INSTALACAO ENTRE NA PASTA DAS "),
    QStringLiteral("IMPRESSORAS E CLIQUE NELA EM PROPRIEDADES, VA EM "),
    QStringLiteral("'DETALHES',"),
    QStringLiteral("'SETUP', MUDE 'UNITS' PARA 'METRIC' E EM 'LABEL HEIGHT' "),
    QStringLiteral("DIGITE 33.0 DEPOIS ACIONE 'PRINTER "),
    QStringLiteral("CONTROL' E APOS, SELECIONE 'DEMAND'. "),
};
const QStringList kNotaTsc = {
    QStringLiteral("ADICIONE A IMPRESSORA NORMALMENTE OU USE "),
    QStringLiteral("OS DRIVERS QUE ESTAO NA PASTA "),
    QStringLiteral("'TORVALE\\TERMICAS\\TSC245', "),
    QStringLiteral("NAO PRECISA IMPRIMIR A PAGINA DE TESTE DO "),
    QStringLiteral("WINDOWS."),
    QStringLiteral("APOS A INSTALACAO ENTRE NA PASTA DAS "),
    QStringLiteral("IMPRESSORAS E CLIQUE NELA EM PROPRIEDADES, "),
    QStringLiteral("VÁ EM 'OPTIONS' 'PAPER FORMAT' E CLIQUE EM 'CM' NA "),
    QStringLiteral("OPÇÃO 'WIDTH' COLOQUE 9.50 E NA 'HEIGHT' COLOQUE "),
    QStringLiteral("3.03, VÁ EM 'ADVANCED SETUPS' E CLIQUE EM 'USE "),
    QStringLiteral("PRINTER SETTINGS'. A IMPRESSORA TÉRMICA NÃO "),
    QStringLiteral("PRECISA SER A IMPRESSORA PADRÃO."),
};
const QStringList kNotaArgox = {
    QStringLiteral("ADICIONE A IMPRESSORA USANDO O INSTALADOR DO CD "),
    QStringLiteral("OU USE OS DRIVERS QUE ESTAO NA PASTA "),
    QStringLiteral("'TORVALE\\TERMICAS\\ARGOX', ESCOLHA NA TELA O "),
    QStringLiteral("MODELO OS-214TT E CLIQUE EM DOWNGRADE "),
    QStringLiteral("ARGOX_7.05_M  (WITH BARTENDER), CLIQUE EM AVANCAR, ESCOLHA "),
    QStringLiteral("OS-214TT, LPT1:, AVANCAR,CONCLUIR E EXIT."),
    QStringLiteral("NAO PRECISA IMPRIMIR A PAGINA DE TESTE DO "),
    QStringLiteral("WINDOWS. APOS A INSTALACAO ENTRE NA PASTA DAS "),
    QStringLiteral("IMPRESSORAS E CLIQUE NELA EM PREFERENCIAS DE "),
    QStringLiteral("IMPRESSAO, PRE-DEFINIDO, GERENCIAR NOVO, NOME, COLOCAR TORVALE, "),
    QStringLiteral("EDITAR, LARGURA 100.00, ALTURA 30.00 E OK"),
    QStringLiteral("PARA CONFIGURAR E TESTAR USE COMO A DATAMAX."),
    QStringLiteral("*Eltron TLP 2642 Instalar o driver da TLP 2742. Criar STOCK como TORVALE, "
                   "configurar altura "),
    QStringLiteral("em 30 mm e largura "),
    QStringLiteral("em 10 mm, em Avancado, TERMICO DIRETO, ALT ESP MARCA 0.24 e "),
    QStringLiteral("dESLOCAMENTO 3.80."),
};
const QStringList kNotaDatamaxXp = {
    QStringLiteral("NO CASO DE SER SERIAL, ALGUNS DRIVERS ACIONAM A "),
    QStringLiteral("PORTA EM TEMPO INTEGRAL E NÃO PERMITEM QUE OUTROS "),
    QStringLiteral("PROGRAMAS A ACIONEM. ENTÃO, ACONSELHAMOS A NÃO "),
    QStringLiteral("INSTALAR O DRIVER DA IMPRESSORA E SELECIONAR (sem impressora) "),
};

QPlainTextEdit* nota(QWidget* pai, const QString& nome, const QStringList& linhas) {
    auto* caixa = controle<QPlainTextEdit>(pai, nome);
    caixa->setReadOnly(true);
    caixa->setLineWrapMode(QPlainTextEdit::NoWrap);
    caixa->setPlainText(linhas.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    return caixa;
}

// A page of installation instructions: the heading (when it has one), the note and its print
// button.
QWidget* paginaNota(QLabel* titulo, QPlainTextEdit* caixa, QPushButton* imprimir) {
    auto* pagina = new QWidget;
    auto* layout = new QVBoxLayout(pagina);
    if (titulo) layout->addWidget(titulo);
    layout->addWidget(caixa, 1);
    layout->addWidget(imprimir, 0, Qt::AlignRight);
    return pagina;
}

} // namespace

TERMICA::TERMICA(App& app, QWidget* parent) : QWidget(parent), app_(app) {
    setObjectName(kJanelaTermica);
    setWindowTitle(QStringLiteral("Impressora Térmica"));
    auto* principal = new QVBoxLayout(this);
    SSTab1 = controle<QTabWidget>(this, QStringLiteral("SSTab1"));
    principal->addWidget(SSTab1, 1);

    // "&Impressoras": the Windows printer and the drivers' notes.
    SSTab2 = controle<QTabWidget>(this, QStringLiteral("SSTab2"));
    SSTab1->addTab(SSTab2, QStringLiteral("&Impressoras"));

    auto* driver = new QWidget;
    auto* layoutDriver = new QVBoxLayout(driver);
    layoutDriver->addWidget(
        controle<QLabel>(driver, QStringLiteral("Label1"),
                         QStringLiteral("Escolha a impressora das etiquetas de gôndola")));
    List1 = controle<QListWidget>(driver, QStringLiteral("List1"));
    layoutDriver->addWidget(List1, 1);
    Command1[0] = controle<QPushButton>(driver, QStringLiteral("Command1(0)"),
                                        QStringLiteral("&Gravar e sair"));
    layoutDriver->addWidget(Command1[0], 0, Qt::AlignRight);
    SSTab2->addTab(driver, QStringLiteral("Driver do Windows"));

    const auto rotuloInstrucoes = [this](int indice) {
        return controle<QLabel>(this, QStringLiteral("Label4(%1)").arg(indice), kInstrucoes);
    };
    const auto botaoImprimir = [this](int indice) {
        Command2[indice] = controle<QPushButton>(this, QStringLiteral("Command2(%1)").arg(indice),
                                                 QStringLiteral("Imprimir"));
        return Command2[indice];
    };
    Text1 = nota(this, QStringLiteral("Text1"), kNotaDatamax);
    Text2 = nota(this, QStringLiteral("Text2"), kNotaTsc);
    Text3 = nota(this, QStringLiteral("Text3"), kNotaArgox);
    Text4 = nota(this, QStringLiteral("Text4"), kNotaDatamaxXp);

    auto* datamax = new QWidget;
    auto* layoutDatamax = new QVBoxLayout(datamax);
    layoutDatamax->addWidget(rotuloInstrucoes(0));
    SSTab3 = controle<QTabWidget>(datamax, QStringLiteral("SSTab3"));
    SSTab3->addTab(paginaNota(nullptr, Text1, botaoImprimir(0)), QStringLiteral("Windows 95/98"));
    SSTab3->addTab(paginaNota(nullptr, Text4, botaoImprimir(3)), QStringLiteral("Windows XP"));
    layoutDatamax->addWidget(SSTab3, 1);
    SSTab2->addTab(datamax, QStringLiteral("Datamax"));
    SSTab2->addTab(paginaNota(rotuloInstrucoes(1), Text2, botaoImprimir(1)), QStringLiteral("TSC"));
    SSTab2->addTab(paginaNota(rotuloInstrucoes(2), Text3, botaoImprimir(2)),
                   QStringLiteral("Argox/Eltron"));

    datamax_.tabela = TabelaTermica::Datamax;
    SSTab1->addTab(criarAbaLayout(datamax_, QStringLiteral("Grid2"), QStringLiteral("Combo2"),
                                  QStringLiteral("Check2"), 5, 4, 3),
                   QStringLiteral("&Datamax/Argox"));
    Grid2 = datamax_.grade;
    Combo2 = datamax_.portas;
    Check2 = datamax_.virar;
    tsc_.tabela = TabelaTermica::TSC;
    SSTab1->addTab(criarAbaLayout(tsc_, QStringLiteral("grid1"), QStringLiteral("Combo1"),
                                  QStringLiteral("Check1"), 0, 1, 2),
                   QStringLiteral("&TSC245"));
    grid1 = tsc_.grade;
    Combo1 = tsc_.portas;
    Check1 = tsc_.virar;

    Command1[1] =
        controle<QPushButton>(this, QStringLiteral("Command1(1)"), QStringLiteral("&Sair"));
    principal->addWidget(Command1[1], 0, Qt::AlignRight);

    connect(Command1[0], &QPushButton::clicked, this, &TERMICA::gravarImpressora);
    connect(Command1[1], &QPushButton::clicked, this, &QWidget::close);
    const std::pair<const char*, QPlainTextEdit*> titulos[] = {
        {"INSTRUÇÕES PARA CONFIGURAR DATAMAX", Text1},
        {"INSTRUÇÕES PARA CONFIGURAR TSC TTP-245", Text2},
        {"INSTRUÇÕES PARA CONFIGURAR ARGOX OS-214TT", Text3},
        {"INSTRUÇÕES PARA CONFIGURAR DATAMAX SEM O DRIVER (XP)", Text4},
    };
    for (size_t i = 0; i < Command2.size(); ++i) {
        const QString titulo = QString::fromUtf8(titulos[i].first);
        QPlainTextEdit* caixa = titulos[i].second;
        connect(Command2[i], &QPushButton::clicked, this,
                [this, titulo, caixa] { imprimirNota(titulo, caixa); });
    }

    Form_Load();
}

QWidget* TERMICA::criarAbaLayout(AbaLayout& aba, const QString& nomeGrade, const QString& nomeCombo,
                                 const QString& nomeCheck, int gravar, int padrao, int testar) {
    auto* pagina = new QWidget;
    auto* layout = new QVBoxLayout(pagina);
    layout->addWidget(new QLabel(QStringLiteral("Impressão direta"), pagina));
    layout->addWidget(new QLabel(QStringLiteral("Configuracao das etiquetas de gondola"), pagina));

    aba.grade = controle<Grid>(pagina, nomeGrade);
    aba.grade->setMaxCols(2);
    const QStringList nomes = nomesCamposTermica(aba.tabela);
    aba.grade->setMaxRows(int(nomes.size()));
    aba.grade->setText(0, 1, QStringLiteral("Campo"));
    aba.grade->setText(0, 2, QStringLiteral("Valor"));
    for (int r = 1; r <= int(nomes.size()); ++r)
        aba.grade->setText(r, 1, nomes[r - 1]);
    aba.grade->setColWidth(1, 160);
    aba.grade->setColWidth(2, 160);
    aba.grade->setEditable(true);
    aba.grade->setColLocked(1, true);
    aba.grade->setSortOnHeadingClick(false);
    layout->addWidget(aba.grade, 1);

    auto* porta = new QHBoxLayout;
    porta->addWidget(new QLabel(QStringLiteral("Local da impressora:"), pagina));
    aba.portas = controle<QComboBox>(pagina, nomeCombo);
    porta->addWidget(aba.portas);
    aba.virar = controle<QCheckBox>(pagina, nomeCheck, QStringLiteral("Virar 180º"));
    porta->addWidget(aba.virar);
    porta->addStretch(1);
    layout->addLayout(porta);

    const auto botao = [this, pagina](int indice, const QString& texto) {
        Command3[indice] =
            controle<QPushButton>(pagina, QStringLiteral("Command3(%1)").arg(indice), texto);
        return Command3[indice];
    };
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(botao(testar, QStringLiteral("&Testar")));
    botoes->addWidget(botao(padrao, QStringLiteral("&Padrao")));
    botoes->addWidget(botao(gravar, QStringLiteral("G&ravar e sair")));
    layout->addLayout(botoes);
    AbaLayout* a = &aba;
    connect(Command3[testar], &QPushButton::clicked, this, [this, a] { testarLayout(*a); });
    connect(Command3[gravar], &QPushButton::clicked, this, [this, a] { gravarLayoutDaAba(*a); });
    connect(Command3[padrao], &QPushButton::clicked, this, [this, a] { carregarPadrao(*a); });
    connect(aba.portas, &QComboBox::activated, this, [a] { a->portaEscolhida = true; });
    return pagina;
}

bool TERMICA::abrirBanco(QString* erro) {
    return termica_.isOpen() || abrirTermica(termica_, app_.paths(), erro);
}

void TERMICA::Form_Load() {
    // Each step that fails is passed over: without the database the grids show no values.
    for (const AbaLayout* aba : {&tsc_, &datamax_}) {
        aba->portas->addItems(portasTermica(aba->tabela));
        aba->portas->setCurrentIndex(0);
    }
    if (abrirBanco(nullptr)) {
        for (AbaLayout* aba : {&tsc_, &datamax_}) {
            try {
                aba->lido = lerLayout(termica_, aba->tabela);
                mostrarLayout(*aba, aba->lido);
            } catch (const DbError&) {
            }
        }
    }
    // A TSC printer needs no Windows printer.
    if (lerItem29(app_.item(29)).tipo == QLatin1Char('3')) return;
    Impressoras& impressoras = app_.impressoras();
    List1->addItem(kSemImpressora);
    for (const QString& nome : impressoras.disponiveis())
        List1->addItem(entradaDaLista(nome, impressoras.porta(nome)));
}

void TERMICA::mostrarLayout(AbaLayout& aba, const LayoutTermica& layout) {
    // A port the list does not hold leaves the selection as it was.
    if (layout.porta >= 0 && layout.porta < aba.portas->count())
        aba.portas->setCurrentIndex(layout.porta);
    aba.portaMostrada = layout.porta;
    aba.entradaMostrada = aba.portas->currentIndex();
    aba.portaEscolhida = false;
    for (int n = 1; n <= kCamposTextoTermica; ++n)
        aba.grade->setText(n, 2, layout.campo(n));
    aba.grade->setText(kCamposTextoTermica + 1, 2, QString::number(layout.orientacao));
    aba.virar->setChecked(layout.orientacao != 0);
}

void TERMICA::showEvent(QShowEvent* evento) {
    QWidget::showEvent(evento);
    if (!evento->spontaneous()) Form_Activate();
}

void TERMICA::Form_Activate() {
    const QChar tipo = lerItem29(app_.item(29)).tipo;
    if (tipo == QLatin1Char('1') || tipo == QLatin1Char('2')) {
        SSTab1->setCurrentIndex(0);
        if (tipo == QLatin1Char('2')) SSTab2->setCurrentIndex(0);
    } else if (tipo == QLatin1Char('3')) {
        SSTab1->setCurrentIndex(2);
    } else if (tipo == QLatin1Char('4')) {
        SSTab1->setCurrentIndex(1);
    }
}

void TERMICA::gravarImpressora() {
    const QListWidgetItem* item = List1->currentItem();
    if (item && item->isSelected() && item->text() != kSemImpressora) {
        const QString entrada = item->text();
        Impressoras& impressoras = app_.impressoras();
        for (const QString& nome : impressoras.disponiveis()) {
            // The whole entry: "Zebra" must not answer for "Zebra_raw" on the same port.
            if (entrada != entradaDaLista(nome, impressoras.porta(nome))) continue;
            // The file is read back in Windows-1252: a name it cannot hold would never be found.
            if (fromCp1252(toCp1252(nome)) != nome) {
                app_.dialogs().warning(kNomeForaDoArquivo.arg(nome),
                                       QString::fromLatin1(kTituloPellaro));
                return;
            }
            const QString arquivo = app_.paths().resolve(QStringLiteral("C:\\TVL\\TERMICA.DAD"));
            const QString pasta = QFileInfo(arquivo).absolutePath();
            QString erro = QStringLiteral("não foi possível criar a pasta ") + pasta;
            if (!QDir().mkpath(pasta) || !writeTextFile(arquivo, {nome}, &erro))
                app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro);
            break;
        }
    }
    close();
}

LayoutTermica TERMICA::layoutDaAba(const AbaLayout& aba) const {
    LayoutTermica layout;
    const int entrada = aba.portas->currentIndex();
    const bool naLista = aba.portaMostrada >= 0 && aba.portaMostrada < aba.portas->count();
    // A port the list does not hold stays as it was, unless the operator chose another.
    const bool mantida = !naLista && !aba.portaEscolhida && entrada == aba.entradaMostrada;
    layout.porta = mantida ? aba.portaMostrada : std::max(0, entrada);
    for (int n = 1; n <= kCamposTextoTermica; ++n)
        layout.campos << aba.grade->text(n, 2);
    // The check box wins over the grid's row of the same field.
    layout.orientacao = aba.virar->isChecked() ? 1 : 0;
    return layout;
}

void TERMICA::testarLayout(const AbaLayout& aba) {
    // The layout as the grid shows it, saved or not.
    LayoutTermica layout = layoutDaAba(aba);
    if (const QString erro = conferirNumerosLayout(aba.tabela, layout); !erro.isEmpty()) {
        app_.dialogs().warning(erro, QString::fromLatin1(kTituloPellaro));
        return;
    }
    if (aba.tabela == TabelaTermica::TSC)
        testarTSC(app_, layout);
    else
        testarDatamax(app_, layout);
}

void TERMICA::gravarLayoutDaAba(AbaLayout& aba) {
    LayoutTermica layout = layoutDaAba(aba);
    if (aba.tabela == TabelaTermica::Datamax && !descricaoDatamaxValida(layout)) {
        app_.dialogs().message({kDescricaoBaixa,
                                QString::fromLatin1(kTituloPellaro),
                                Dialogs::Icon::Warning,
                                Dialogs::Buttons::Ok,
                                {}});
        return;
    }
    // A number that does not read is not stored to be printed as another.
    // A field left as it was read stays as stored, "20,0" included.
    if (const QString erro = conferirNumerosLayout(aba.tabela, layout, &aba.lido);
        !erro.isEmpty()) {
        app_.dialogs().warning(erro, QString::fromLatin1(kTituloPellaro));
        return;
    }
    try {
        QString erro;
        if (!abrirBanco(&erro)) throw DbError(erro);
        if (!regravarLayout(termica_, aba.tabela, aba.lido, layout)) {
            // Another machine's layout is shown in place of the one typed.
            app_.dialogs().warning(mensagemOutraMaquina(), QString::fromLatin1(kTituloPellaro));
            aba.lido = lerLayout(termica_, aba.tabela);
            mostrarLayout(aba, aba.lido);
            return;
        }
    } catch (const DbError& e) {
        // The operator's values stay in the window.
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message());
        return;
    }
    close();
}

void TERMICA::carregarPadrao(AbaLayout& aba) {
    // Read only: the defaults row stays as it is.
    try {
        if (abrirBanco(nullptr)) mostrarLayout(aba, lerPadrao(termica_, aba.tabela));
    } catch (const DbError&) {
    }
}

void TERMICA::imprimirNota(const QString& titulo, const QPlainTextEdit* caixa) {
    ImpressoraTexto& impressora = app_.impressora();
    impressora.linha(titulo);
    impressora.linha();
    for (const QString& linha : caixa->toPlainText().split(QLatin1Char('\n')))
        impressora.linha(linha);
    if (!impressora.fimDocumento())
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + impressora.erro());
}

void TERMICA::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("Estoque"));
    app_.windows().unload(kJanelaTermica);
}

} // namespace kv
