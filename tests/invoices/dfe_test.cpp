#include "invoices/NFENTRAUTO.h"
#include "invoices/dfe.h"
#include "invoices/monitor_nfe.h"
#include "invoices/nfe_teste.h"
#include "invoices/nota_trabalho.h"
#include "invoices/notas_fixture.h"
#include "platform/grid.h"
#include "platform/ini.h"
#include "setup/catalogo_demo.h"
#include "setup/dfe_demo.h"
#include "startup/utilities.h"

#include <QCheckBox>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTimer>
#include <deque>

namespace kv::test {
namespace {

const QString kCnpjLoja = QStringLiteral("11.222.333/0001-81");

QString chaveDe(int n) {
    const QString chave43 = QStringLiteral("3526031357246800010055001") +
                            QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0')) +
                            QStringLiteral("100000001");
    return chave43 + digitoModulo11(chave43);
}

DocumentoDfe documento(int n, const QString& fornecedor, const QString& numero) {
    DocumentoDfe d;
    d.chave = chaveDe(n);
    d.cnpj = QStringLiteral("13572468000100");
    d.fornecedor = fornecedor;
    d.numeracao = numero;
    d.dataemissao = QStringLiteral("2026-03-0%1 08:30:00").arg(n % 9 + 1);
    d.valor = Money::fromCents(10000 + n);
    d.caminhoxml = QStringLiteral("/notas/%1-nfe.xml").arg(d.chave);
    return d;
}

QStringList chaves(const std::vector<DocumentoDfe>& documentos) {
    QStringList c;
    for (const DocumentoDfe& d : documentos)
        c << d.chave;
    return c;
}

class DfeTest : public NotasFixture {
protected:
    void SetUp() override {
        NotasFixture::SetUp();
        QString erro;
        ASSERT_TRUE(abrirDfe(dfe, app().paths(), &erro)) << erro.toStdString();
        app().state.itens_configuracao[2] = kCnpjLoja;
    }
    int contarDfe(const QString& sql, const QVariantList& params = {}) {
        return dfe.scalar(sql, params).toInt();
    }
    Database dfe;
};

TEST_F(DfeTest, TheListShowsDocumentsOfStatusTwoInTheOrderTheyCame) {
    for (int n : {3, 1, 2})
        ASSERT_TRUE(adicionarDocumentoDfe(
            dfe, documento(n, QStringLiteral("F%1").arg(n), QString::number(n))));
    dfe.exec(QStringLiteral("UPDATE CIENCIA SET status = 1 WHERE chave = ?"), {chaveDe(1)});
    const std::vector<DocumentoDfe> lista = documentosDfe(dfe);
    EXPECT_EQ(chaves(lista), (QStringList{chaveDe(3), chaveDe(2)}));
    const DocumentoDfe esperado = documento(3, QStringLiteral("F3"), QStringLiteral("3"));
    EXPECT_EQ(lista.front().valor, esperado.valor);
    EXPECT_EQ(lista.front().dataemissao, esperado.dataemissao);
    EXPECT_EQ(lista.front().caminhoxml, esperado.caminhoxml);
    // Listed or binned, a key is not listed again.
    EXPECT_FALSE(
        adicionarDocumentoDfe(dfe, documento(3, QStringLiteral("X"), QStringLiteral("9"))));
    lixeiraDfe(dfe, chaveDe(3), {});
    EXPECT_FALSE(
        adicionarDocumentoDfe(dfe, documento(3, QStringLiteral("X"), QStringLiteral("9"))));
}

TEST_F(DfeTest, TheSearchTakesTheExactNumberOrAPartOfTheIssuerNameLiterally) {
    const struct {
        int n;
        const char* fornecedor;
        const char* numero;
    } linhas[] = {{1, "ALVORADA ALIMENTOS", "12"},
                  {2, "Boa Safra 100% Natural", "120"},
                  {3, "GELAR_BEBIDAS", "12"},
                  {4, "D'AVILA E FILHOS", "7"},
                  {5, "GELARBEBIDAS", "512"}};
    for (const auto& l : linhas)
        ASSERT_TRUE(adicionarDocumentoDfe(
            dfe, documento(l.n, QString::fromUtf8(l.fornecedor), QString::fromUtf8(l.numero))));
    const struct {
        const char* texto;
        bool porNumeracao;
        QList<int> esperados; // by issuer name
    } casos[] = {
        {"12", true, {1, 3}}, {"12", false, {}},        {"safra", false, {2}},
        {"100%", false, {2}}, {"%", false, {2}},        {"R_B", false, {3}},
        {"d'av", false, {4}}, {"gelar", false, {5, 3}}, {"7' OR '1'='1", true, {}},
        {"512", true, {5}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        QStringList esperadas;
        for (int n : c.esperados)
            esperadas << chaveDe(n);
        EXPECT_EQ(chaves(pesquisarDfe(dfe, QString::fromUtf8(c.texto), c.porNumeracao)), esperadas);
    }
}

TEST_F(DfeTest, TheBinTakesTheListedRowByPositionOrTheInvoiceReadElsewhere) {
    const DocumentoDfe d = documento(1, QStringLiteral("ALVORADA"), QStringLiteral("4101"));
    ASSERT_TRUE(adicionarDocumentoDfe(dfe, d));
    lixeiraDfe(dfe, d.chave, {QStringLiteral("99.999.999/9999-99"), QStringLiteral("1")});
    EXPECT_EQ(contarDfe(QStringLiteral("SELECT count(*) FROM CIENCIA")), 0);
    QSqlQuery q = dfe.query(QStringLiteral("SELECT chave, cnpj, fornecedor, numeracao, "
                                           "dataemissao, valor, caminhoxml FROM LIXEIRA"));
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toString(), d.chave);
    EXPECT_EQ(q.value(1).toString(), d.cnpj);
    EXPECT_EQ(q.value(2).toString(), d.fornecedor);
    EXPECT_EQ(q.value(3).toString(), d.numeracao);
    EXPECT_EQ(q.value(4).toString(), d.dataemissao);
    EXPECT_EQ(Money::fromDb(q.value(5)), d.valor);
    EXPECT_EQ(q.value(6).toString(), d.caminhoxml);
    EXPECT_FALSE(q.next());

    // An invoice read from a file: its issuer's CNPJ digits, key and number; binned once.
    const QString chave = chaveDe(2);
    for (int vez = 0; vez < 2; ++vez)
        lixeiraDfe(dfe, chave, {QStringLiteral("12.345.678/0001-90"), QStringLiteral(" 4138 ")});
    QSqlQuery f = dfe.query(
        QStringLiteral("SELECT cnpj, numeracao, fornecedor FROM LIXEIRA WHERE chave = ?"), {chave});
    ASSERT_TRUE(f.next());
    EXPECT_EQ(f.value(0).toString(), QStringLiteral("12345678000190"));
    EXPECT_EQ(f.value(1).toString(), QStringLiteral("4138"));
    EXPECT_TRUE(f.value(2).isNull());
    EXPECT_FALSE(f.next());
}

TEST_F(DfeTest, ManifestedAndDownloadedKeysAreRecordedOnce) {
    const QString chave = chaveDe(1);
    for (RegistroChave r : {RegistroChave::Manifestada, RegistroChave::Baixada}) {
        EXPECT_FALSE(chaveRegistrada(db(), r, chave));
        registrarChave(db(), r, chave);
        registrarChave(db(), r, chave);
        EXPECT_TRUE(chaveRegistrada(db(), r, chave));
        EXPECT_FALSE(chaveRegistrada(db(), r, chaveDe(2)));
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM XML_MANIFESTADA")), 1);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM XML_BAIXADA")), 1);
}

TEST(DfeRespostas, TheManifestOutcomeIsTheLastLineThatNamesOne) {
    const QString registrado = QStringLiteral("XMotivo=Evento registrado e vinculado a NF-e");
    const QString duplicidade = QStringLiteral("XMotivo=Rejeicao: Duplicidade de evento");
    const struct {
        QStringList linhas;
        StatusManifesto status;
    } casos[] = {
        {{QStringLiteral("OK: Evento"), registrado}, StatusManifesto::Registrado},
        {{QStringLiteral("OK:"), QStringLiteral("   ") + registrado + QStringLiteral("  ")},
         StatusManifesto::Registrado},
        {{QStringLiteral("OK:"), duplicidade, registrado}, StatusManifesto::Registrado},
        {{QStringLiteral("OK:"), registrado, duplicidade}, StatusManifesto::Duplicidade},
        {{QStringLiteral("OK:"),
          QStringLiteral("XMotivo=Rejeicao: O autor do evento diverge do destinatario da NF-e")},
         StatusManifesto::Diverge},
        {{QStringLiteral("OK:"),
          QStringLiteral("XMotivo=Rejeicao: Chave de Acesso com digito verificador invalido")},
         StatusManifesto::ChaveInvalida},
        {{QStringLiteral("ERRO: sem conexao"), registrado}, StatusManifesto::Nenhum},
        {{QStringLiteral("OK:"), duplicidade.toLower()}, StatusManifesto::Nenhum},
        {{}, StatusManifesto::Nenhum},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linhas.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(lerStatusManifesto(c.linhas), c.status);
    }
    EXPECT_EQ(textoStatusManifesto(StatusManifesto::Diverge),
              QStringLiteral("Só notas destinadas ao seu CNPJ são validas"));
    EXPECT_EQ(textoStatusManifesto(StatusManifesto::ChaveInvalida),
              QStringLiteral("CHAVE INVALIDA"));

    const QString achado = QStringLiteral("XMotivo=Documento localizado");
    const QString nenhum = QStringLiteral("XMotivo=Nenhum documento localizado");
    const struct {
        QStringList linhas;
        StatusDownload status;
    } downloads[] = {
        {{QStringLiteral("OK:"), achado}, StatusDownload::Localizado},
        {{QStringLiteral("OK:"), nenhum}, StatusDownload::NaoLocalizado},
        {{QStringLiteral("OK:"), QStringLiteral("XMotivo=Rejeicao: Consumo Indevido")},
         StatusDownload::Nenhum},
        {{QStringLiteral("Erro:"), achado}, StatusDownload::Nenhum},
    };
    for (const auto& c : downloads)
        EXPECT_EQ(lerStatusDownload(c.linhas), c.status);
}

TEST(DfeArquivos, TheManifestFileHoldsTheEventInItsOrder) {
    QTemporaryDir dir;
    const QString caminho = dir.filePath(QStringLiteral("tvl/maifesta.ini"));
    const QString chave = chaveDe(7);
    ASSERT_TRUE(gravarManifesto(caminho, cnpjLojaManifesto(kCnpjLoja), chave,
                                QDateTime(QDate(2026, 3, 5), QTime(9, 7, 42))));
    const QStringList linhas = readTextFile(caminho);
    QStringList nomes;
    for (const QString& l : linhas)
        nomes << l.section(QLatin1Char('='), 0, 0).trimmed();
    EXPECT_EQ(nomes, (QStringList{"[EVENTO]", "idLote", "[EVENTO001]", "cOrgao", "CNPJ", "chNFe",
                                  "dhEvento", "tpEvento", "nSeqEvento", "versaoEvento"}));
    const QString ev = QStringLiteral("EVENTO001");
    EXPECT_EQ(ler_ini(QStringLiteral("EVENTO"), QStringLiteral("idLote"), caminho), "1");
    EXPECT_EQ(ler_ini(ev, QStringLiteral("cOrgao"), caminho), "91");
    EXPECT_EQ(ler_ini(ev, QStringLiteral("CNPJ"), caminho), "11222333000181");
    EXPECT_EQ(ler_ini(ev, QStringLiteral("chNFe"), caminho), chave);
    EXPECT_EQ(ler_ini(ev, QStringLiteral("dhEvento"), caminho), "05-03-2026 09:07:15");
    EXPECT_EQ(ler_ini(ev, QStringLiteral("tpEvento"), caminho), "210210");
    EXPECT_EQ(ler_ini(ev, QStringLiteral("nSeqEvento"), caminho), "1");
    EXPECT_EQ(ler_ini(ev, QStringLiteral("versaoEvento"), caminho), "1.00");

    // The download lies under the monitor's logs, found whatever the letter case of its folders.
    const QString chaveBaixada = QStringLiteral("35180834128745000152550010000474491454651420");
    QDir().mkpath(dir.filePath(QStringLiteral("acbr/LOGS")));
    EXPECT_EQ(caminhoXmlBaixado(dir.filePath(QStringLiteral("acbr")), chaveBaixada),
              dir.filePath(QStringLiteral("acbr/LOGS/34128745000152/NFe/201808/Down/")) +
                  chaveBaixada + QStringLiteral("-nfe.xml"));
}

// The 44 digits of a sample's file name ("<key>-nfe.xml", "NFe<key>.xml").
QString chaveDoNome(const QString& arquivo) {
    return QRegularExpression(QStringLiteral("\\d{44}"))
        .match(QFileInfo(arquivo).fileName())
        .captured(0);
}

TEST(DfeArquivos, TheSamplesReadWithTheKeyTheirNamesAndCheckDigitsCarry) {
    const QStringList arquivos = documentosNfeDeTeste();
    ASSERT_GE(arquivos.size(), 13);
    for (const QString& arquivo : arquivos) {
        SCOPED_TRACE(arquivo.toStdString());
        const QString chave = chaveDoNome(arquivo);
        ASSERT_EQ(chave.size(), 44);
        EXPECT_EQ(digitoModulo11(chave.left(43)), chave.right(1));
        const std::optional<ResumoNfe> r = lerResumoNfe(arquivo);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->documento.chave, chave);
        // The key carries the issuer's CNPJ and the invoice's number.
        EXPECT_EQ(r->documento.cnpj, chave.mid(6, 14));
        EXPECT_EQ(r->documento.numeracao.toLongLong(), chave.mid(25, 9).toLongLong());
        EXPECT_FALSE(r->documento.fornecedor.isEmpty());
        EXPECT_GT(r->documento.valor, Money());
        EXPECT_EQ(r->documento.dataemissao.left(2), QStringLiteral("20"));
        EXPECT_EQ(r->documento.caminhoxml, arquivo);
    }
    EXPECT_FALSE(lerResumoNfe(QStringLiteral("/nao/existe.xml")));
}

// The sample addressed to 53.232.886/0001-65, worth 173.01.
const QString kAmostraDaLoja = QStringLiteral("35180834128745000152550010000474491454651420");

QString copiarAmostras(const QString& caixa) {
    QDir().mkpath(caixa + QStringLiteral("/sub"));
    for (const QString& arquivo : documentosNfeDeTeste()) {
        QFile::copy(arquivo, caixa + QLatin1Char('/') + QFileInfo(arquivo).fileName());
        // The same document twice in the inbox is listed once.
        if (chaveDoNome(arquivo) == kAmostraDaLoja)
            QFile::copy(arquivo, caixa + QStringLiteral("/sub/copia.XML"));
    }
    return caixa + QLatin1Char('/') + kAmostraDaLoja + QStringLiteral("-nfe.xml");
}

TEST_F(DfeTest, TheOutsideProgramStandInListsOnlyTheStoresNewDocuments) {
    Database cfg;
    ASSERT_TRUE(cfg.openShared(store.data(QStringLiteral("CFGTVL20.MDB"))));
    cfg.exec(QStringLiteral("UPDATE CONFIGURACAO SET VALOR = ? WHERE ID = (SELECT ID FROM "
                            "CONFIGURACAO ORDER BY ID LIMIT 1 OFFSET 2)"),
             {QStringLiteral("53.232.886/0001-65")});
    const QString caixa = store.programFolder() + QStringLiteral("/caixa");
    const QString daLoja = copiarAmostras(caixa);
    const QStringList args{QStringLiteral("--loja"), store.programFolder(),
                           QStringLiteral("--caixa"), caixa};
    QString saida;
    ASSERT_EQ(rodarFerramenta(QStringLiteral("dfe-standin"), args, &saida), 0)
        << saida.toStdString();
    const std::vector<DocumentoDfe> lista = documentosDfe(dfe);
    ASSERT_EQ(lista.size(), 1u) << saida.toStdString();
    EXPECT_EQ(lista.front().chave, kAmostraDaLoja);
    EXPECT_EQ(lista.front().valor, Money::fromCents(17301));
    EXPECT_TRUE(lista.front().caminhoxml == daLoja ||
                lista.front().caminhoxml.endsWith(QStringLiteral("/sub/copia.XML")));
    EXPECT_EQ(contarDfe(QStringLiteral("SELECT count(*) FROM CIENCIA WHERE status = 2")), 1);

    // A second pass finds nothing new, also once the document was binned.
    lixeiraDfe(dfe, kAmostraDaLoja, {});
    ASSERT_EQ(rodarFerramenta(QStringLiteral("dfe-standin"), args, &saida), 0);
    EXPECT_TRUE(saida.contains(QStringLiteral("0 documento(s) novo(s)"))) << saida.toStdString();
    EXPECT_EQ(contarDfe(QStringLiteral("SELECT count(*) FROM CIENCIA")), 0);

    EXPECT_EQ(rodarFerramenta(QStringLiteral("dfe-standin"), {QStringLiteral("--loja")}), 2);
}

// Documents the outside program's stand-in cannot list as they are: each is refused whole with
// a line naming the file, nothing of it reaches the list, and the sound one is still listed.
TEST_F(DfeTest, TheStandInRefusesBadDocumentsWholeAndListsTheRest) {
    Database cfg;
    ASSERT_TRUE(cfg.openShared(store.data(QStringLiteral("CFGTVL20.MDB"))));
    cfg.exec(QStringLiteral("UPDATE CONFIGURACAO SET VALOR = ? WHERE ID = (SELECT ID FROM "
                            "CONFIGURACAO ORDER BY ID LIMIT 1 OFFSET 2)"),
             {QStringLiteral("53.232.886/0001-65")});
    const QString caixa = store.programFolder() + QStringLiteral("/caixa");
    QDir().mkpath(caixa);
    QByteArray amostra;
    for (const QString& arquivo : documentosNfeDeTeste())
        if (chaveDoNome(arquivo) == kAmostraDaLoja) {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            amostra = f.readAll();
        }
    ASSERT_FALSE(amostra.isEmpty());
    // Each bad copy under a key of its own, so that no refusal hides behind a key listed once.
    const auto copia = [&](int n, const char* de, const char* para, bool digitoCerto = true) {
        const QString chave43 = kAmostraDaLoja.left(25) +
                                QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0')) +
                                kAmostraDaLoja.mid(34, 9);
        const QString chave =
            chave43 + (digitoCerto ? digitoModulo11(chave43)
                                   : QString::number((digitoModulo11(chave43).toInt() + 1) % 10));
        QByteArray xml = amostra;
        xml.replace(kAmostraDaLoja.toLatin1(), chave.toLatin1());
        if (*de) xml.replace(de, para);
        const QString caminho = caixa + QLatin1Char('/') + chave + QStringLiteral("-nfe.xml");
        QFile f(caminho);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml);
        return std::pair{caminho, chave};
    };
    struct Caso {
        std::pair<QString, QString> arquivo;
        QString motivo; // %1, where it stands: the key
    };
    const Caso casos[] = {
        {copia(1, "", "", false), QStringLiteral("chave de acesso \"%1\" inválida")},
        {copia(2, "2018-08-08T10:25:10", "2018-02-31T10:25:10"),
         QStringLiteral("data de emissão \"2018-02-31T10:25:10-03:00\" inválida")},
        {copia(3, "<vNF>173.01", "<vNF>-173.01"),
         QStringLiteral("valor da nota \"-173.01\" inválido")},
        {copia(4, "<vNF>173.01", "<vNF>1,7e2"), QStringLiteral("valor da nota \"1,7e2\" inválido")},
        {copia(5, "<vNF>173.01", "<vNF>9999999999999.99"),
         QStringLiteral("valor da nota 9999999999999.99 passa do maior valor aceito "
                        "(999999999999.99)")},
        {copia(6, "<nfeProc", "<html><nfeProc"), QStringLiteral("XML inválido na linha ")},
    };
    QFile::copy(documentosNfeDeTeste().filter(kAmostraDaLoja).value(0),
                caixa + QLatin1Char('/') + kAmostraDaLoja + QStringLiteral("-nfe.xml"));
    QString saida;
    ASSERT_EQ(rodarFerramenta(QStringLiteral("dfe-standin"),
                              {QStringLiteral("--loja"), store.programFolder(),
                               QStringLiteral("--caixa"), caixa},
                              &saida),
              0)
        << saida.toStdString();
    for (const Caso& c : casos) {
        const QString motivo =
            c.motivo.contains(QLatin1String("%1")) ? c.motivo.arg(c.arquivo.second) : c.motivo;
        const QString linha = QStringLiteral("Arquivo %1: ").arg(c.arquivo.first) + motivo;
        EXPECT_TRUE(saida.contains(linha)) << linha.toStdString() << "\n" << saida.toStdString();
        EXPECT_EQ(contarDfe(QStringLiteral("SELECT count(*) FROM CIENCIA WHERE chave = ?"),
                            {c.arquivo.second}),
                  0);
    }
    EXPECT_EQ(chaves(documentosDfe(dfe)), QStringList{kAmostraDaLoja});
}

// A monitor that answers each command from a script, in the test's own thread: the program's
// waits keep the event loop running. An empty script leaves the command unanswered.
class MonitorRoteirizado : public QObject {
public:
    explicit MonitorRoteirizado(QString pasta) : pasta_(std::move(pasta)) {
        QDir().mkpath(pasta_);
        connect(&timer_, &QTimer::timeout, this, [this] { olhar(); });
        timer_.start(5);
    }
    void responder(const QByteArray& resposta) { respostas_.push_back(resposta); }
    QStringList comandos;

private:
    void olhar() {
        QFile entrada(pasta_ + QStringLiteral("/ENTNFE.TXT"));
        if (!entrada.open(QIODevice::ReadOnly)) return;
        const QString comando = QString::fromLatin1(entrada.readAll()).trimmed();
        entrada.close();
        entrada.remove();
        comandos << comando;
        if (respostas_.empty() || comando.startsWith(QLatin1String("NFE.ImprimirDanfe"))) return;
        QFile saida(pasta_ + QStringLiteral("/SAINFE.TXT"));
        if (saida.open(QIODevice::WriteOnly)) saida.write(respostas_.front());
        respostas_.pop_front();
    }
    QString pasta_;
    QTimer timer_;
    std::deque<QByteArray> respostas_;
};

class DfeJanelaTest : public DfeTest {
protected:
    void SetUp() override {
        DfeTest::SetUp();
        pasta = store.programFolder() + QStringLiteral("/ACBrMonitor");
        QDir().mkpath(pasta);
    }
    std::unique_ptr<NFENTRAUTO> janela() {
        auto w = std::make_unique<NFENTRAUTO>(app(), processos_);
        w->pasta_acbr = pasta;
        EsperaMonitor espera;
        espera.limite = std::chrono::milliseconds(1500);
        espera.pausaLeitura = espera.intervalo = std::chrono::milliseconds(10);
        espera.estavel = std::chrono::milliseconds(20);
        w->setEsperaMonitor(espera);
        w->setEsperaDownload(std::chrono::milliseconds(1));
        return w;
    }
    QStringList linhasStatus(const NFENTRAUTO& w) {
        QStringList l;
        for (int i = 0; i < w.List_nfe->count(); ++i)
            l << w.List_nfe->item(i)->text();
        return l;
    }
    QString pasta;
};

TEST_F(DfeJanelaTest, TheListActsOnTheHighlightedRowAfterASortAndARefill) {
    for (int n : {1, 2, 3})
        adicionarDocumentoDfe(
            dfe, documento(n, QStringLiteral("FORNECEDOR %1").arg(4 - n), QString::number(n)));
    auto w = janela();
    Grid& g = *w->grid_dfe;
    ASSERT_EQ(g.maxRows(), 3);
    EXPECT_EQ(g.text(1, 1), QStringLiteral("02/03/2026"));
    EXPECT_EQ(g.text(1, 2), QStringLiteral("FORNECEDOR 3"));
    EXPECT_EQ(g.text(1, 4), QStringLiteral("100.01"));
    EXPECT_EQ(g.text(1, 5), chaveDe(1));
    EXPECT_EQ(g.text(1, 6), documento(1, {}, {}).caminhoxml);
    EXPECT_EQ(w->linha_dfe(), 0);

    // Nothing highlighted: printing does nothing; launching and removing say what to choose.
    w->Command4_Click();
    w->Command3_Click(0);
    w->Command3_Click(1);
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("/ENTNFE.TXT")));
    EXPECT_EQ(store.dialogs().texts(),
              QStringList({QStringLiteral("Escolha na lista a nota a lançar."),
                           QStringLiteral("Escolha na lista a nota a remover.")}));
    store.dialogs().clear();

    g.setActiveCell(1, 2);
    EXPECT_EQ(g.backColor(1, 2), QColor(255, 255, 0));
    // The sort moves the highlighted document to the last row; the buttons follow it.
    emit g.horizontalHeader()->sectionClicked(1);
    ASSERT_EQ(w->linha_dfe(), 3);
    EXPECT_EQ(g.text(3, 5), chaveDe(1));
    EXPECT_EQ(w->Label10[2]->text(), QStringLiteral("FORNECEDOR 3  - ") + chaveDe(1));
    g.setActiveCell(2, 1);
    EXPECT_EQ(g.backColor(2, 1), QColor(255, 255, 0));
    EXPECT_NE(g.backColor(3, 1), QColor(255, 255, 0));

    w->Command4_Click();
    QFile comando(pasta + QStringLiteral("/ENTNFE.TXT"));
    ASSERT_TRUE(comando.open(QIODevice::ReadOnly));
    EXPECT_EQ(comando.readAll(),
              monitor_nfe::comandoImprimirDanfe(g.text(2, 6)).toLatin1() + "\r\n");

    store.dialogs().answer(Dialogs::Answer::No).answer(Dialogs::Answer::Yes);
    const QString removida = g.text(2, 5);
    w->Command3_Click(1);
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    const Dialogs::Message& m = store.dialogs().messages.first();
    EXPECT_EQ(m.text,
              QStringLiteral("Tem certeza que deseja remover a nota selecionada na linha 2 ?"));
    EXPECT_EQ(m.title, QStringLiteral("TorvaleQX"));
    EXPECT_EQ(m.icon, Dialogs::Icon::Question);
    EXPECT_EQ(m.buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(m.defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(g.maxRows(), 3);
    w->Command3_Click(1);
    EXPECT_EQ(g.maxRows(), 2);
    // After the refill nothing is highlighted, so nothing is acted on until the next click.
    EXPECT_EQ(w->linha_dfe(), 0);
    EXPECT_TRUE(w->Label10[2]->text().isEmpty());
    EXPECT_EQ(contarDfe(QStringLiteral("SELECT count(*) FROM LIXEIRA WHERE chave = ?"), {removida}),
              1);
    EXPECT_EQ(contarDfe(QStringLiteral("SELECT count(*) FROM CIENCIA WHERE chave = ?"), {removida}),
              0);

    // The search refills the list; an emptied search brings every document back.
    w->Check10->setChecked(true);
    w->Text2->setText(QStringLiteral("3"));
    ASSERT_EQ(g.maxRows(), 1);
    EXPECT_EQ(g.text(1, 5), chaveDe(3));
    w->Text2->clear();
    EXPECT_EQ(g.maxRows(), 2);

    // A double click launches the row into the reading.
    MonitorRoteirizado monitor(pasta);
    monitor.responder("ERRO: arquivo de teste\r\n");
    g.setActiveCell(2, 1);
    const QString caminho = g.text(2, 6);
    emit g.cellDoubleClicked(2, 1);
    EXPECT_TRUE(w->nota_da_lista_dfe);
    EXPECT_EQ(monitor.comandos, QStringList{monitor_nfe::comandoLerNFe(caminho)});
}

// A document posted already, by its key or through a typed window by the CNPJ, series and
// number its key holds, says so in the list, where it can be removed; the others do not.
TEST_F(DfeJanelaTest, ADocumentPostedAlreadySaysSoInTheList) {
    for (int n : {1, 2, 3})
        adicionarDocumentoDfe(
            dfe, documento(n, QStringLiteral("FORNECEDOR %1").arg(n), QString::number(4100 + n)));
    {
        Transaction t(app().mercado());
        ASSERT_TRUE(gravarXmlEntrada(app().mercado(), chaveDe(1)));
        // Typed with its number and series as the supplier printed them.
        ASSERT_TRUE(marcarNotaLancada(app().mercado(), QStringLiteral("13.572.468/0001-00"),
                                      QStringLiteral("2"), QStringLiteral("1")));
        t.commit();
    }
    auto w = janela();
    Grid& g = *w->grid_dfe;
    ASSERT_EQ(g.maxRows(), 3);
    QStringList numeros;
    for (int r = 1; r <= 3; ++r)
        numeros << g.text(r, 3);
    numeros.sort();
    EXPECT_EQ(numeros, QStringList({QStringLiteral("4101") + QString::fromUtf8(kMarcaJaLancada),
                                    QStringLiteral("4102") + QString::fromUtf8(kMarcaJaLancada),
                                    QStringLiteral("4103")}));
}

TEST_F(DfeJanelaTest, APrintRequestThatCannotBeWrittenIsReported) {
    adicionarDocumentoDfe(dfe, documento(1, QStringLiteral("A"), QStringLiteral("1")));
    auto w = janela();
    // The monitor folder is a file: no command file can go there.
    QFile arquivo(store.programFolder() + QStringLiteral("/naopasta"));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.close();
    w->pasta_acbr = arquivo.fileName();
    w->grid_dfe->setActiveCell(1, 1);
    w->Command4_Click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_TRUE(store.dialogs().messages.first().text.startsWith(
        QStringLiteral("Não foi possível escrever o comando")));
}

TEST_F(DfeJanelaTest, DownloadTakesTheManifestAndDownloadOutcomes) {
    // The monitor names the key asked for ("<chave>") after the outcome.
    const QByteArray registrado =
        "OK: Evento\r\nXMotivo=Evento registrado e vinculado a NF-e\r\nchNFe=<chave>\r\n";
    const QByteArray duplicidade =
        "OK: Evento\r\nXMotivo=Rejeicao: Duplicidade de evento\r\nchNFe=<chave>\r\n";
    const QByteArray diverge = "OK:\r\nXMotivo=Rejeicao: O autor do evento diverge do "
                               "destinatario da NF-e\r\nchNFe=<chave>\r\n";
    const QByteArray invalida = "OK:\r\nXMotivo=Rejeicao: Chave de Acesso com digito verificador "
                                "invalido\r\nchNFe=<chave>\r\n";
    const QByteArray erro = "ERRO: Falha na comunicacao\r\nXMotivo=Evento registrado e vinculado "
                            "a NF-e\r\n";
    const QByteArray achado = "OK: Download\r\nXMotivo=Documento localizado\r\nchNFe=<chave>\r\n";
    const QByteArray nenhum =
        "OK: Download\r\nXMotivo=Nenhum documento localizado\r\nchNFe=<chave>\r\n";
    const QByteArray consumo = "OK:\r\nXMotivo=Rejeicao: Consumo Indevido\r\nchNFe=<chave>\r\n";
    // Late answers to a request for another key.
    const QString outra = chaveDe(99);
    const QByteArray registradoOutra = "OK: Evento\r\n[EVENTO001]\r\nchNFe=" + outra.toLatin1() +
                                       "\r\nXMotivo=Evento registrado e vinculado a NF-e\r\n";
    const QByteArray achadoOutra =
        "OK: Download\r\nchNFe=" + outra.toLatin1() + "\r\nXMotivo=Documento localizado\r\n";
    const QString deOutraChave =
        QStringLiteral("O monitor de NF-e respondeu pela chave %1, que não é a pedida "
                       "(<chave>). Nada foi registrado: tente de novo.")
            .arg(outra);
    const QString vazio =
        QStringLiteral("O xml baixado antes está vazio ou ilegível: baixando de novo...");
    const QString inicio = QStringLiteral("Iniciando manifesto...");
    auto tentativa = [](int n) {
        return QStringLiteral("Solicitando download do xml... tentativa %1").arg(n);
    };
    const QString efetuado = QStringLiteral("Download efetuado...");
    const QString preparando = QStringLiteral("Preparando para ler documento...");
    const QString naoLiberado = QStringLiteral("Documento ainda não liberado para  download...");
    const QString falhaSefaz =
        QStringLiteral("Nfe manifestada mas xml ainda não liberado pela SEFAZ, tente novamente "
                       "mais tarde ou baixe manualmente pelo site.");
    const QString falhaManifesto =
        QStringLiteral("Não foi possível completar o procedimento, verifique a chave digitada e  "
                       "conexão com a internet");

    const struct Caso {
        const char* nome;
        bool jaManifestada, jaBaixada;
        QList<QByteArray> respostas;
        QStringList linhas;
        QString mensagem; // empty: none of the download's own
        int manifestadas, baixadas;
        bool le; // the downloaded file is read
        // The downloaded file in this machine's monitor folder already: an NF-e, or empty as a
        // download cut short leaves it.
        enum class Arquivo { Nenhum, Nfe, Vazio } arquivo;
    } casos[] = {
        {"registrado",
         false,
         false,
         {registrado, achado},
         {inicio, tentativa(1), efetuado, preparando},
         {},
         1,
         1,
         true,
         Caso::Arquivo::Nenhum},
        {"duplicidade",
         false,
         false,
         {duplicidade, achado},
         {inicio, tentativa(1), efetuado, preparando},
         {},
         0,
         1,
         true,
         Caso::Arquivo::Nenhum},
        {"ja baixada", true, true, {}, {inicio, tentativa(1)}, {}, 1, 1, true, Caso::Arquivo::Nfe},
        {"ja baixada, arquivo vazio",
         true,
         true,
         {achado},
         {inicio, tentativa(1), vazio, efetuado, preparando},
         {},
         1,
         1,
         true,
         Caso::Arquivo::Vazio},
        {"manifesto de outra chave",
         false,
         false,
         {registradoOutra},
         {inicio},
         deOutraChave,
         0,
         0,
         false,
         Caso::Arquivo::Nenhum},
        {"download de outra chave",
         true,
         false,
         {achadoOutra},
         {inicio, tentativa(1)},
         deOutraChave,
         1,
         0,
         false,
         Caso::Arquivo::Nenhum},
        // Recorded by another machine, or the file lost: downloaded again into this folder.
        {"ja baixada, sem o arquivo",
         true,
         true,
         {achado},
         {inicio, tentativa(1), efetuado, preparando},
         {},
         1,
         1,
         true,
         Caso::Arquivo::Nenhum},
        {"diverge",
         false,
         false,
         {diverge},
         {inicio},
         QStringLiteral("Só notas destinadas ao seu CNPJ são validas"),
         0,
         0,
         false,
         Caso::Arquivo::Nenhum},
        {"chave invalida",
         false,
         false,
         {invalida},
         {inicio},
         QStringLiteral("CHAVE INVALIDA"),
         0,
         0,
         false,
         Caso::Arquivo::Nenhum},
        {"sem OK",
         true,
         false,
         {consumo},
         {inicio, tentativa(1), QStringLiteral("Documento ainda não liberado para download...")},
         QStringLiteral("Nfe manifestada mas download não concluido, tente novamente."),
         1,
         0,
         false,
         Caso::Arquivo::Nenhum},
        {"manifesto sem OK",
         false,
         false,
         {erro},
         {inicio},
         falhaManifesto,
         0,
         0,
         false,
         Caso::Arquivo::Nenhum},
        {"nao liberado",
         false,
         false,
         {registrado, nenhum, nenhum, nenhum, nenhum},
         {inicio, tentativa(1), naoLiberado, tentativa(2), naoLiberado, tentativa(3), naoLiberado,
          tentativa(4), naoLiberado},
         falhaSefaz,
         1,
         0,
         false,
         Caso::Arquivo::Nenhum},
        {"monitor calado",
         false,
         false,
         {},
         {inicio},
         monitor_nfe::mensagemSemResposta(std::chrono::milliseconds(1500)),
         0,
         0,
         false,
         Caso::Arquivo::Nenhum},
    };
    int n = 10;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        const QString chave = chaveDe(++n);
        if (c.jaManifestada) registrarChave(db(), RegistroChave::Manifestada, chave);
        if (c.jaBaixada) registrarChave(db(), RegistroChave::Baixada, chave);
        if (c.arquivo != Caso::Arquivo::Nenhum) {
            const QString baixado = caminhoXmlBaixado(pasta, chave);
            QDir().mkpath(QFileInfo(baixado).absolutePath());
            QFile f(baixado);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            if (c.arquivo == Caso::Arquivo::Nfe)
                f.write("<NFe><infNFe Id=\"NFe" + chave.toLatin1() + "\"/></NFe>");
        }
        MonitorRoteirizado monitor(pasta);
        for (const QByteArray& r : c.respostas)
            monitor.responder(QByteArray(r).replace("<chave>", chave.toLatin1()));
        // The reading that follows a download gets an answer without an invoice.
        if (c.le) monitor.responder("ERRO: arquivo de teste\r\n");
        store.dialogs().clear();
        auto w = janela();
        w->Text5[3]->setText(chave);
        w->Command2_Click();

        EXPECT_EQ(linhasStatus(*w), c.linhas) << store.dialogs().texts().join('|').toStdString();
        EXPECT_EQ(chave.size(), 44);
        EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM XML_MANIFESTADA WHERE "
                                        "XML_MANIFESTADA = ?"),
                         {chave}),
                  c.manifestadas);
        EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM XML_BAIXADA WHERE XML_BAIXADA = ?"),
                         {chave}),
                  c.baixadas);
        const QString lido = monitor_nfe::comandoLerNFe(caminhoXmlBaixado(pasta, chave));
        EXPECT_EQ(monitor.comandos.contains(lido), c.le)
            << monitor.comandos.join('\n').toStdString();
        for (const QString& comando : monitor.comandos)
            EXPECT_FALSE(comando.contains(QStringLiteral("LerNFe (\"") + chave + "\""));
        if (!c.jaManifestada && !c.respostas.isEmpty()) {
            ASSERT_FALSE(monitor.comandos.isEmpty());
            EXPECT_EQ(
                monitor.comandos.first(),
                monitor_nfe::comandoEnviarEvento(app().paths().resolve(monitor_nfe::kManifesta)));
        }
        const QString download = monitor_nfe::comandoDistribuicaoPorChave(
            chave.left(2), QStringLiteral("11222333000181"), chave);
        // Every attempt that the record does not answer asks the monitor.
        const qsizetype tentativas = c.linhas.filter(QStringLiteral("Solicitando")).size();
        EXPECT_EQ(monitor.comandos.count(download),
                  c.arquivo == Caso::Arquivo::Nfe ? 0 : tentativas);
        if (c.jaManifestada && c.jaBaixada && c.arquivo == Caso::Arquivo::Nfe) {
            EXPECT_EQ(monitor.comandos, QStringList{lido});
        }
        if (!c.mensagem.isEmpty()) {
            ASSERT_FALSE(store.dialogs().messages.isEmpty());
            const Dialogs::Message& m = store.dialogs().messages.last();
            EXPECT_EQ(m.text, QString(c.mensagem).replace(QStringLiteral("<chave>"), chave));
            EXPECT_EQ(m.title, QStringLiteral("Aviso"));
            EXPECT_EQ(m.icon, Dialogs::Icon::Information);
            EXPECT_FALSE(w->Frame9->isVisibleTo(w.get()));
        }
    }
}

TEST_F(DfeJanelaTest, AShortKeyIsRefused) {
    auto w = janela();
    MonitorRoteirizado monitor(pasta);
    w->Text5[3]->setText(chaveDe(1).left(43));
    w->Command2_Click();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages.first().text,
              QStringLiteral("A chave xml deve conter 44 Digitos!"));
    EXPECT_EQ(store.dialogs().messages.first().icon, Dialogs::Icon::Warning);
    EXPECT_EQ(store.dialogs().messages.first().title, QStringLiteral("Aviso"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(monitor.comandos.isEmpty());
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST_F(DfeJanelaTest, TheDemoDocumentsGoThroughTheStandIns) {
    const QDate hoje = app().clock().today();
    gerarCatalogoDemo(db(), 300, hoje);
    QString erro;
    ASSERT_TRUE(criarDfeDemo(app().paths(), hoje, &erro)) << erro.toStdString();
    const std::optional<QString> pastaDemo = monitor_nfe::lerPastaAcbr(app().paths());
    ASSERT_TRUE(pastaDemo);
    const QString local = monitor_nfe::pastaLocal(app().paths(), *pastaDemo);
    const QString caixa = local + QStringLiteral("/Caixa");
    const std::vector<DocumentoDfe> documentos = documentosDfe(dfe);
    ASSERT_EQ(documentos.size(), 3u);
    for (const DocumentoDfe& d : documentos) {
        EXPECT_EQ(QFileInfo(d.caminhoxml).absolutePath(), caixa);
        EXPECT_EQ(digitoModulo11(d.chave.left(43)), d.chave.right(1));
    }
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM CODIGODOFORNECEDOR")), 6);
    Database cfg;
    ASSERT_TRUE(cfg.openShared(store.data(QStringLiteral("CFGTVL20.MDB"))));
    app().state.itens_configuracao[2] = itemConfiguracao3(cfg);
    EXPECT_EQ(app().item(3), QString::fromLatin1(kCnpjLojaDemo));
    // The outside program's stand-in finds every demo document listed already.
    QString saida;
    ASSERT_EQ(rodarFerramenta(QStringLiteral("dfe-standin"),
                              {QStringLiteral("--loja"), store.programFolder(),
                               QStringLiteral("--caixa"), caixa},
                              &saida),
              0);
    EXPECT_TRUE(saida.contains(QStringLiteral("0 documento(s) novo(s)"))) << saida.toStdString();

    MonitorStandin monitor(local, caixa);
    ASSERT_TRUE(monitor.iniciou());
    auto w = janela();
    w->pasta_acbr = *pastaDemo;
    ASSERT_EQ(w->grid_dfe->maxRows(), 3);

    // Launched from the list: the window holds the document, its supplier found.
    w->grid_dfe->setActiveCell(1, 1);
    w->Command3[0]->click();
    EXPECT_TRUE(store.dialogs().messages.isEmpty())
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_TRUE(w->nota_da_lista_dfe);
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_EQ(w->Text5[3]->text(), documentos[0].chave);
    EXPECT_EQ(w->Text1[2]->text(), documentos[0].numeracao);
    ASSERT_EQ(w->nfe().itens.size(), 6);
    // Two items linked by the supplier's code, two by barcode, two the store does not sell
    // (their whole row yellow).
    for (int linha = 1; linha <= 6; ++linha)
        EXPECT_EQ(w->grid1->backColor(linha, 2) == NotaTrabalho::kAmarelo, linha > 4) << linha;

    // Its DANFE: the monitor leaves a PDF beside the XML.
    w->Command4_Click();
    const QString pdf = QFileInfo(documentos[0].caminhoxml).absolutePath() + QLatin1Char('/') +
                        QFileInfo(documentos[0].caminhoxml).completeBaseName() +
                        QStringLiteral(".pdf");
    QElapsedTimer relogio;
    relogio.start();
    while (!QFile::exists(pdf) && relogio.elapsed() < 15000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    EXPECT_TRUE(QFile::exists(pdf));

    // Typed key: manifested, downloaded into the monitor's logs and read from there.
    const QString chave = documentos[1].chave;
    w->Text5[3]->setText(chave);
    w->Command2_Click();
    EXPECT_TRUE(chaveRegistrada(db(), RegistroChave::Manifestada, chave));
    EXPECT_TRUE(chaveRegistrada(db(), RegistroChave::Baixada, chave));
    EXPECT_TRUE(QFile::exists(caminhoXmlBaixado(local, chave)));
    EXPECT_FALSE(w->nota_da_lista_dfe);
    EXPECT_EQ(w->Text1[2]->text(), documentos[1].numeracao);
    EXPECT_EQ(w->nfe().itens.size(), 6);
    EXPECT_FALSE(w->Frame9->isVisibleTo(w.get()));

    // A document posted already is not read again from the list.
    db().exec(QStringLiteral("INSERT INTO XML_ENTRADA (XML_ENTRADA) VALUES (?)"),
              {documentos[2].chave});
    store.dialogs().clear();
    w->grid_dfe->setActiveCell(3, 1);
    emit w->grid_dfe->cellDoubleClicked(3, 1);
    EXPECT_TRUE(store.dialogs().shown(
        QStringLiteral("Já existe uma entrada com a chave da NFe selecionada.")))
        << store.dialogs().texts().join('|').toStdString();
    EXPECT_TRUE(w->nfe().itens.isEmpty());
}

} // namespace
} // namespace kv::test

namespace kv::test {
namespace {

TEST(DfeDemo, TheDemoStoreComesWithAMonitorFolderAndItsDocuments) {
    QTemporaryDir dir;
    const QString loja = dir.filePath(QStringLiteral("loja"));
    const QString unidadeC = dir.filePath(QStringLiteral("C"));
    QProcess p;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("KAVRON_DRIVE_C"), unidadeC);
    p.setProcessEnvironment(ambiente);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QCoreApplication::applicationDirPath() + QStringLiteral("/kavron-store"),
            {QStringLiteral("--products"), QStringLiteral("200"), loja});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();

    const Paths paths(loja, unidadeC);
    const std::optional<QString> pasta = monitor_nfe::lerPastaAcbr(paths);
    ASSERT_TRUE(pasta);
    EXPECT_EQ(QFileInfo(monitor_nfe::pastaLocal(paths, *pasta)).canonicalFilePath(),
              QFileInfo(loja + QStringLiteral("/ACBrMonitor")).canonicalFilePath());
    Database dfe;
    ASSERT_TRUE(dfe.open(paths.data(QString::fromLatin1(kArquivoDfe))));
    const std::vector<DocumentoDfe> documentos = documentosDfe(dfe);
    ASSERT_EQ(documentos.size(), 3u);
    for (const DocumentoDfe& d : documentos) {
        const std::optional<ResumoNfe> r = lerResumoNfe(d.caminhoxml);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->destinatario, somenteDigitos(QString::fromLatin1(kCnpjLojaDemo)));
        EXPECT_EQ(r->documento.valor, d.valor);
        EXPECT_GT(d.valor, Money());
    }
}

} // namespace
} // namespace kv::test
