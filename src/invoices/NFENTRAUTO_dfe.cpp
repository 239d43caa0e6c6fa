#include "invoices/NFENTRAUTO.h"

#include "common/periodo.h"
#include "invoices/dfe.h"
#include "invoices/leitura_nfe.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "startup/app.h"

#include <QCheckBox>
#include <QEventLoop>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kv {

namespace {

const QString kAvisoDfe = QStringLiteral("Aviso");
const QString kFalhaManifesto =
    QStringLiteral("Não foi possível completar o procedimento, verifique a chave digitada e  "
                   "conexão com a internet");
const QString kNaoLiberado =
    QStringLiteral("Nfe manifestada mas xml ainda não liberado pela SEFAZ, tente novamente mais "
                   "tarde ou baixe manualmente pelo site.");
const QString kDownloadIncompleto =
    QStringLiteral("Nfe manifestada mas download não concluido, tente novamente.");
constexpr int kTentativasDownload = 4;

enum ColunaDfe { Data = 1, Emitente, Numero, Valor, Chave, Caminho };

void escreverGrid(Grid& grid, const std::vector<DocumentoDfe>& documentos, Database& mercado) {
    grid.setMaxRows(0);
    // A date the outside program wrote otherwise shows its first ten characters. A document
    // posted already (through another window, or before the list had it) says so: it can be
    // taken off the list, not posted again.
    for (const DocumentoDfe& d : documentos) {
        const bool lancada = leitura_nfe::nfeLancada(mercado, d.chave);
        grid.appendRow({dataNaTela(d.dataemissao, d.dataemissao.left(10)), d.fornecedor,
                        lancada ? d.numeracao + QString::fromUtf8(kMarcaJaLancada) : d.numeracao,
                        d.valor.toString(2), d.chave, d.caminhoxml});
        if (lancada) grid.setRowForeColor(grid.maxRows(), QColor(128, 128, 128));
    }
}

} // namespace

void NFENTRAUTO::construirAbaDfe(QWidget* aba) {
    auto* layout = new QVBoxLayout(aba);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* pesquisa = new QHBoxLayout;
    pesquisa->addWidget(new QLabel(QStringLiteral("Pesquisar:"), aba));
    Text2 = new QLineEdit(aba);
    Text2->setObjectName(QStringLiteral("Text2"));
    pesquisa->addWidget(Text2, 1);
    Check10 = new QCheckBox(QStringLiteral("Por numeração"), aba);
    Check10->setObjectName(QStringLiteral("Check10"));
    pesquisa->addWidget(Check10);
    layout->addLayout(pesquisa);

    grid_dfe = new Grid(aba);
    grid_dfe->setObjectName(QStringLiteral("grid_dfe"));
    grid_dfe->setMaxCols(6);
    const char* const titulos[] = {"Data Emi.", "Fornecedor", "Numero", "Valor", "Chave", ""};
    for (int col = 1; col <= 6; ++col)
        grid_dfe->setText(0, col, QString::fromUtf8(titulos[col - 1]));
    grid_dfe->setEditable(false);
    // The list sorts itself, so that the highlighted document stays highlighted.
    grid_dfe->setSortOnHeadingClick(false);
    grid_dfe->setColAlignment(Valor, Qt::AlignRight | Qt::AlignVCenter);
    layout->addWidget(grid_dfe, 1);

    Label10[2] = new QLabel(aba);
    Label10[2]->setObjectName(QStringLiteral("Label10(2)"));
    layout->addWidget(Label10[2]);
    auto* botoes = new QHBoxLayout;
    const char* const textos[] = {"Lançar Nota Selecionada", "Remover Selecionada da Lista"};
    for (int i = 0; i < 2; ++i) {
        Command3[i] = new QPushButton(QString::fromUtf8(textos[i]), aba);
        Command3[i]->setObjectName(QStringLiteral("Command3(%1)").arg(i));
        botoes->addWidget(Command3[i]);
        connect(Command3[i], &QPushButton::clicked, this, [this, i] { Command3_Click(i); });
    }
    Command4 = new QPushButton(QStringLiteral("Imprimir Danfe"), aba);
    Command4->setObjectName(QStringLiteral("Command4"));
    botoes->addWidget(Command4);
    botoes->addStretch(1);
    layout->addLayout(botoes);

    // The progress of "Baixar NFE", on the tab of the reading.
    auto* status = new QVBoxLayout(Frame9);
    List_nfe = new QListWidget(Frame9);
    List_nfe->setObjectName(QStringLiteral("List_nfe"));
    status->addWidget(List_nfe);
    auto* fechar = new QPushButton(QStringLiteral("Fec&har"), Frame9);
    fechar->setObjectName(QStringLiteral("Command_fechar_status"));
    status->addWidget(fechar, 0, Qt::AlignRight);
    connect(fechar, &QPushButton::clicked, Frame9, &QWidget::hide);

    connect(Text2, &QLineEdit::textChanged, this, [this](const QString& texto) {
        if (texto.isEmpty())
            PreencherGridDfe();
        else
            PesquisarDfe(texto);
    });
    // The row the cursor leaves takes the window's colour.
    DestaqueLinha destaque(palette().color(QPalette::Window));
    connect(grid_dfe, &Grid::currentRowChanged, this, [this, destaque](int linha, int) mutable {
        destaque.destacar(*grid_dfe, linha);
        mostrarLinhaDfe(linha);
    });
    connect(grid_dfe, &Grid::headingClicked, this, &NFENTRAUTO::grid_dfe_HeadingClick);
    connect(grid_dfe, &Grid::cellDoubleClicked, this, [this](int linha, int) {
        if (linha >= 1) Command3_Click(0);
    });
    connect(Command4, &QPushButton::clicked, this, &NFENTRAUTO::Command4_Click);
    connect(Command2, &QPushButton::clicked, this, &NFENTRAUTO::Command2_Click);

    // A store made before the list existed gets its database now; without it the list stays
    // empty.
    db_dfe = std::make_unique<Database>();
    QString erro;
    if (abrirDfe(*db_dfe, app_.paths(), &erro))
        PreencherGridDfe();
    else
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + erro, kAvisoDfe);
}

int NFENTRAUTO::linha_dfe() const {
    const int linha = grid_dfe->currentRow();
    return linha >= 1 && linha <= grid_dfe->maxRows() ? linha : 0;
}

void NFENTRAUTO::mostrarLinhaDfe(int linha) {
    if (linha < 1 || linha > grid_dfe->maxRows()) {
        Label10[2]->clear();
        return;
    }
    Label10[2]->setText(grid_dfe->text(linha, Emitente).left(20) + QStringLiteral("  - ") +
                        grid_dfe->text(linha, Chave).trimmed());
}

void NFENTRAUTO::grid_dfe_HeadingClick(int col) {
    if (col < 1) return;
    Ampulheta ampulheta;
    const int linha = linha_dfe();
    const QString chave = linha == 0 ? QString() : grid_dfe->text(linha, Chave);
    grid_dfe->sortByColumn(col);
    if (linha == 0) return;
    for (int r = 1; r <= grid_dfe->maxRows(); ++r) {
        if (grid_dfe->text(r, Chave) == chave) {
            grid_dfe->setActiveCell(r, grid_dfe->activeCol());
            return;
        }
    }
}

void NFENTRAUTO::PreencherGridDfe() {
    if (!db_dfe->isOpen()) return;
    try {
        escreverGrid(*grid_dfe, documentosDfe(*db_dfe), app_.mercado());
    } catch (const DbError& e) {
        grid_dfe->setMaxRows(0);
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(), kAvisoDfe);
    }
    mostrarLinhaDfe(linha_dfe());
}

void NFENTRAUTO::PesquisarDfe(const QString& texto) {
    if (!db_dfe->isOpen()) return;
    try {
        escreverGrid(*grid_dfe, pesquisarDfe(*db_dfe, texto, Check10->isChecked()), app_.mercado());
    } catch (const DbError& e) {
        grid_dfe->setMaxRows(0);
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(), kAvisoDfe);
    }
    mostrarLinhaDfe(linha_dfe());
}

void NFENTRAUTO::LixeiraDfe(const QString& chave) {
    try {
        lixeiraDfe(*db_dfe, chave, {Text1[0]->text(), Text1[2]->text()});
    } catch (const DbError& e) {
        app_.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(), kAvisoDfe);
    }
}

void NFENTRAUTO::Command3_Click(int index) {
    // The highlighted row, wherever a refill or a sort has put it.
    const int linha = linha_dfe();
    if (linha == 0) {
        app_.dialogs().info(
            QString::fromUtf8(kEscolhaNotaDaLista)
                .arg(index == 0 ? QStringLiteral("lançar") : QStringLiteral("remover")),
            kAvisoDfe);
        return;
    }
    const QString chave = grid_dfe->text(linha, Chave);
    if (index == 0) {
        Text5[3]->setText(chave);
        caminho_xml_escolhido = grid_dfe->text(linha, Caminho);
        nota_da_lista_dfe = true;
        Pegar_xml();
        if (SSTab1->currentIndex() != 1) mostrarAbaLeitura();
        return;
    }
    if (!app_.dialogs().ask(
            QStringLiteral("Tem certeza que deseja remover a nota selecionada na linha %1 ?")
                .arg(linha),
            QString::fromLatin1(kTituloTorvaleQX), Dialogs::Icon::Question, Dialogs::Answer::No))
        return;
    LixeiraDfe(chave);
    PreencherGridDfe();
}

void NFENTRAUTO::Command4_Click() {
    const int linha = linha_dfe();
    const QString caminho = linha == 0 ? QString() : grid_dfe->text(linha, Caminho);
    if (caminho.isEmpty()) return;
    MonitorNfe monitor(app_.paths(), pasta_acbr);
    QString erro;
    if (!monitor.imprimirDanfe(caminho, &erro))
        app_.dialogs().warning(monitor_nfe::mensagemComandoNaoEscrito(
                                   monitor.arquivo(QStringLiteral("ENTNFE.TXT")), erro),
                               kAvisoDfe);
}

void NFENTRAUTO::Command2_Click() {
    if (Text5[3]->text().size() != 44) {
        app_.dialogs().warning(QStringLiteral("A chave xml deve conter 44 Digitos!"), kAvisoDfe);
        return;
    }
    Frame9->show();
    List_nfe->clear();
    List_nfe->addItem(QStringLiteral("Iniciando manifesto..."));
    caminho_xml_escolhido = Text5[3]->text();
    // A manifest or download that failed leaves no file to read.
    if (Manifestar_nfe()) lerNotaBaixada(caminho_xml_escolhido);
}

void NFENTRAUTO::encerrarManifesto(const QString& mensagem) {
    app_.dialogs().info(mensagem, kAvisoDfe);
    Frame9->hide();
}

bool NFENTRAUTO::Manifestar_nfe() {
    const QString chave = caminho_xml_escolhido;
    const QString cnpjLoja = cnpjLojaManifesto(app_.item(3));
    MonitorNfe monitor(app_.paths(), pasta_acbr);
    monitor.setEspera(esperaMonitor());
    Ampulheta ampulheta;
    QString falha;
    try {
        falha = manifestarDfe(monitor, chave, cnpjLoja);
        if (falha.isEmpty()) falha = baixarDfe(monitor, chave, cnpjLoja);
    } catch (const DbError& e) {
        falha = QStringLiteral("Ocorreu o erro: ") + e.message();
    }
    if (!falha.isEmpty()) {
        ampulheta.desligar();
        encerrarManifesto(falha);
        return false;
    }
    caminho_xml_escolhido =
        caminhoXmlBaixado(monitor_nfe::pastaLocal(app_.paths(), pasta_acbr), chave);
    return true;
}

QString NFENTRAUTO::manifestarDfe(MonitorNfe& monitor, const QString& chave,
                                  const QString& cnpjLoja) {
    if (chaveRegistrada(app_.mercado(), RegistroChave::Manifestada, chave)) return QString();
    status_manifesto.clear();
    const QString manifesto = app_.paths().resolve(monitor_nfe::kManifesta);
    if (!gravarManifesto(manifesto, cnpjLoja, chave, app_.clock().now())) return kFalhaManifesto;
    const RespostaMonitor r = monitor.enviarEvento(manifesto, respostaDfeInteira);
    if (const QString falha = monitor.falha(r); !falha.isEmpty()) return falha;
    if (const auto outra = respostaDeOutraChave(r.linhas(), chave)) return *outra;
    const StatusManifesto status = lerStatusManifesto(r.linhas());
    status_manifesto = textoStatusManifesto(status);
    switch (status) {
    case StatusManifesto::ChaveInvalida:
    case StatusManifesto::Diverge:
        return status_manifesto;
    case StatusManifesto::Registrado:
        registrarChave(app_.mercado(), RegistroChave::Manifestada, chave);
        return QString();
    case StatusManifesto::Duplicidade:
        return QString();
    case StatusManifesto::Nenhum:
        break;
    }
    return kFalhaManifesto;
}

QString NFENTRAUTO::baixarDfe(MonitorNfe& monitor, const QString& chave, const QString& cnpjLoja) {
    // The record of the download is shared by every machine, the file only in this machine's
    // monitor folder: a key recorded whose file is not here (another machine fetched it, or
    // the file was lost) is downloaded again.
    const QString pastaLocal = monitor_nfe::pastaLocal(app_.paths(), pasta_acbr);
    for (int tentativa = 1; tentativa <= kTentativasDownload; ++tentativa) {
        List_nfe->addItem(
            QStringLiteral("Solicitando download do xml... tentativa %1").arg(tentativa));
        const QString baixado = caminhoXmlBaixado(pastaLocal, chave);
        if (chaveRegistrada(app_.mercado(), RegistroChave::Baixada, chave) &&
            QFileInfo::exists(baixado)) {
            if (xmlBaixadoLegivel(baixado)) return QString();
            // A download cut short: fetched again over it.
            List_nfe->addItem(QStringLiteral("O xml baixado antes está vazio ou ilegível: "
                                             "baixando de novo..."));
        }
        status_download.clear();
        const RespostaMonitor r =
            monitor.distribuicaoPorChave(chave.left(2), cnpjLoja, chave, respostaDfeInteira);
        if (const QString falha = monitor.falha(r); !falha.isEmpty()) return falha;
        if (const auto outra = respostaDeOutraChave(r.linhas(), chave)) return *outra;
        switch (lerStatusDownload(r.linhas())) {
        case StatusDownload::Localizado:
            status_download = QStringLiteral("ok");
            List_nfe->addItem(QStringLiteral("Download efetuado..."));
            List_nfe->addItem(QStringLiteral("Preparando para ler documento..."));
            registrarChave(app_.mercado(), RegistroChave::Baixada, chave);
            return QString();
        case StatusDownload::NaoLocalizado:
            status_download = QStringLiteral("XMotivo=Nenhum documento localizado");
            List_nfe->addItem(QStringLiteral("Documento ainda não liberado para  download..."));
            if (tentativa == kTentativasDownload) return kNaoLiberado;
            monitor_nfe::esperarPintando(espera_download_);
            break;
        case StatusDownload::Nenhum:
            List_nfe->addItem(QStringLiteral("Documento ainda não liberado para download..."));
            return kDownloadIncompleto;
        }
    }
    return kNaoLiberado;
}

} // namespace kv
