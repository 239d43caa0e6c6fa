#include "platform/grid.h"
#include "pos/CANCCUP.h"
#include "pos/entrada_manual_cupom.h"
#include "startup/app.h"

#include "pos/mensagem_na_tela.h"
#include "pos/menu_cancelamento.h"
#include "support/arquivos_teste.h"
#include "support/banco_teste.h"
#include "support/diario_policaix_teste.h"
#include "support/fonte_teste.h"
#include "support/operador.h"
#include "support/outra_maquina.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace kv::test {
namespace {

// The journals beside this file.
QString fixtureCanccup(const QString& nome) {
    return arquivoDeTeste(QStringLiteral("pos/policaix/") + nome);
}

// Types over the box; an empty text empties it.
void escreverNaCaixa(QLineEdit* caixa, const char* texto) {
    if (*texto) {
        digitarNaCaixa(caixa, QString::fromUtf8(texto));
        return;
    }
    digitarNaCaixa(caixa, QString(), Qt::Key_unknown);
    tecla(Qt::Key_Backspace);
    tecla(Qt::Key_Tab);
}

class CanccupTeste : public MenuCancelamento {
public:
    // For the failures made from outside.
    using LojaJanelas::app;
    QString diario(int caixa) const {
        return store.driveC() +
               QStringLiteral("/PDV/LOG/CAIXA%1/26121000.LOG").arg(caixa, 3, 10, QLatin1Char('0'));
    }

protected:
    CanccupTeste() : MenuCancelamento(PdvCancelamento::Policaix) {}

    void SetUp() override {
        MenuCancelamento::SetUp();
        item(42, QStringLiteral("C:\\PDV\\DADOS\\"));
        item(47, QStringLiteral("S"));
        app().mercado().exec(
            "INSERT INTO PRODUTOS (COD_PRODUTO, DIGITO, DESCRICAO, UNIDADE, PRECOVENDA, "
            "PRECOCOMPRA, ESTOQUEATUAL, SALAO, DEPOSITO) VALUES "
            "('789123456789', '5', 'FEIJAO CARIOCA 1KG', 'UN', 45000, 30000, 10, 4, 6), "
            "('000001234567', '1', 'QUEIJO PRATO', 'KG', 398000, 250000, 20, 5, 15)");
        for (const int caixa : {1, 2, 7, 101}) {
            const QString destino = diario(caixa);
            QDir().mkpath(QFileInfo(destino).path());
            ASSERT_TRUE(QFile::copy(
                fixtureCanccup(QStringLiteral("caixa%1.log").arg(caixa, 3, 10, QLatin1Char('0'))),
                destino));
            QFile::setPermissions(destino, QFile::ReadOwner | QFile::WriteOwner);
        }
    }

    CANCCUP* janela() { return abrir<CANCCUP>(); }

    // Date and coupon typed in the automatic tab, then "&Pesquisar".
    void pesquisar(CANCCUP* w, const QString& cupom) {
        w->Text2[0]->setText(QStringLiteral("10/12/2026"));
        w->Text2[1]->setText(cupom);
        w->Command2[0]->click();
    }

    static QStringList linhas(const QListWidget* lista) {
        QStringList textos;
        for (int i = 0; i < lista->count(); ++i)
            textos << lista->item(i)->text();
        return textos;
    }

    struct Estoque {
        double atual, salao, deposito;
        bool operator==(const Estoque&) const = default;
    };
    Estoque estoque(const QString& codigo) {
        const QVariantList l = app().mercado().linha(
            "SELECT ESTOQUEATUAL, SALAO, DEPOSITO FROM PRODUTOS WHERE COD_PRODUTO = ?", {codigo});
        return {l.at(0).toDouble(), l.at(1).toDouble(), l.at(2).toDouble()};
    }
    qint64 linhasNfiscal() {
        return app().mercado().scalar("SELECT COUNT(*) FROM NFISCAL").toLongLong();
    }
    // Everything a cancellation may change.
    struct Retrato {
        Estoque feijao, queijo;
        qint64 nfiscal;
        QStringList auditoria;
        QList<QByteArray> diarios;
        QStringList arquivos;
        bool operator==(const Retrato&) const = default;
    };
    Retrato retrato() {
        Retrato r{
            estoque("789123456789"), estoque("000001234567"), linhasNfiscal(), auditoria(), {}, {}};
        for (const int caixa : {1, 2, 7, 101}) {
            r.diarios << conteudoArquivo(diario(caixa));
            r.arquivos << QDir(QFileInfo(diario(caixa)).path()).entryList(QDir::Files);
        }
        return r;
    }
};

TEST_F(CanccupTeste, PesquisaNosCaixasDe001A100) {
    CANCCUP* w = janela();
    struct Caso {
        const char* cupom;
        QStringList lista1;
    };
    const QString linha001 = QStringLiteral("VALOR DA NOTA:     15.25 09:12 >") + diario(1);
    const QString linha007 = QStringLiteral("VALOR DA NOTA:     37.00 15:30 >") + diario(7);
    const Caso casos[] = {
        // 002 opens 123 with no total; 101 is never searched.
        {"123", {linha001, linha007}},
        {"000123", {linha001, linha007}},
        {"122", {QStringLiteral("VALOR DA NOTA:      9.00 08:05 >") + diario(1)}},
        {"999", {}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.cupom);
        pesquisar(w, QString::fromUtf8(c.cupom));
        EXPECT_EQ(linhas(w->List1), c.lista1);
        EXPECT_EQ(w->List2->count(), 0);
        EXPECT_FALSE(w->Command2[2]->isEnabled());
    }
    // A blank coupon searches nothing and keeps the lists.
    pesquisar(w, QStringLiteral("123"));
    pesquisar(w, QStringLiteral("  "));
    EXPECT_EQ(w->List1->count(), 2);
    EXPECT_TRUE(larguraUnica(w->List1->font()));
    EXPECT_TRUE(larguraUnica(w->List2->font()));
}

TEST_F(CanccupTeste, ListagemDosItensComCodigoDerivado) {
    CANCCUP* w = janela();
    pesquisar(w, QStringLiteral("123"));
    w->escolherCupom(0);
    EXPECT_EQ(linhas(w->List2),
              (QStringList{"7891234567895 FEIJAO CARIOCA 1KG                 2",
                           "      1234567 QUEIJO PRATO                   1.250"}));
    ASSERT_EQ(w->itensListados().size(), 2u);
    // More than 7 digits: the check digit goes; 7 or fewer: kept whole.
    EXPECT_EQ(w->itensListados()[0].cod_produto, QStringLiteral("789123456789"));
    EXPECT_EQ(w->itensListados()[1].cod_produto, QStringLiteral("000001234567"));
    EXPECT_EQ(w->itensListados()[1].quantidade, 1.25);
    EXPECT_TRUE(w->Command2[2]->isEnabled());

    // The same item without the weighed flag is 1250; an unregistered code is named so.
    w->escolherCupom(1);
    EXPECT_EQ(linhas(w->List2),
              (QStringList{"      1234567 QUEIJO PRATO                    1250",
                           "      9990001 NAO ENCONTRADO                     1"}));
    EXPECT_EQ(w->itensListados()[0].quantidade, 1250);
    EXPECT_EQ(w->itensListados()[1].cod_produto, QStringLiteral("000009990001"));
}

struct CasoItem28 {
    const char* item28;
    double salaoFeijao, salaoQueijo;
};

class CancelamentoAutomatico : public CanccupTeste,
                               public ::testing::WithParamInterface<CasoItem28> {};

TEST_P(CancelamentoAutomatico, DevolveMarcaODiarioEAudita) {
    const CasoItem28& c = GetParam();
    {
        item(28, QString::fromUtf8(c.item28));
        CANCCUP* w = janela();
        pesquisar(w, QStringLiteral("123"));
        w->escolherCupom(0);
        store.dialogs().answer(Dialogs::Answer::Yes);
        w->Command2[2]->click();

        ASSERT_EQ(store.dialogs().messages.size(), 1);
        const Dialogs::Message& pergunta = store.dialogs().messages.at(0);
        EXPECT_EQ(pergunta.text, QStringLiteral("Tem certeza que deseja cancelar esta nota?"));
        EXPECT_EQ(pergunta.icon, Dialogs::Icon::Critical);
        EXPECT_EQ(pergunta.defaultButton, Dialogs::Answer::No);
        EXPECT_EQ(estoque("789123456789"), (Estoque{12, c.salaoFeijao, 6}));
        EXPECT_EQ(estoque("000001234567"), (Estoque{21.25, c.salaoQueijo, 15}));

        auto nfiscal = app().mercado().query(
            "SELECT CGCFORNECEDOR, NNOTA, CODPRODUTO, QTD FROM NFISCAL ORDER BY CODPRODUTO");
        QStringList linhasNf;
        while (nfiscal.next())
            linhasNf << nfiscal.value(0).toString() + "|" + nfiscal.value(1).toString() + "|" +
                            nfiscal.value(2).toString() + "|" + nfiscal.value(3).toString();
        const QString quem = QStringLiteral("Cancelou cupom: 123 POR ") + app().state.nome_operador;
        EXPECT_EQ(linhasNf,
                  (QStringList{quem + "|123|000001234567|1.25", quem + "|123|789123456789|2"}));
        EXPECT_EQ(auditoria(), (QStringList{"Cancelou nota: 123 do dia 10/12/2026 de R$15.25",
                                            "Cancelou nota: 123 do dia 10/12/2026 de R$15.25"}));

        // Only the coupon's "09" records became "17"; every other byte stays.
        EXPECT_EQ(conteudoArquivo(diario(1)),
                  conteudoArquivo(fixtureCanccup(QStringLiteral("caixa001_cancelado.log"))));
        EXPECT_NO_THROW(lerDiarioPolicaix(diario(1)));
        EXPECT_EQ(conteudoArquivo(diario(7)),
                  conteudoArquivo(fixtureCanccup(QStringLiteral("caixa007.log"))));
        EXPECT_EQ(QDir(QFileInfo(diario(1)).path()).entryList(QDir::Files | QDir::Hidden),
                  QStringList{QStringLiteral("26121000.LOG")});
        EXPECT_FALSE(QFileInfo::exists(app().paths().resolve("C:\\TVL\\SERVICO.QRV")));
        EXPECT_EQ(w->List1->count(), 0);
        EXPECT_EQ(w->List2->count(), 0);
        EXPECT_TRUE(w->Text2[1]->text().isEmpty());

        // Still found, but with no items left it cannot be cancelled twice.
        pesquisar(w, QStringLiteral("123"));
        EXPECT_EQ(w->List1->count(), 2);
        w->escolherCupom(0);
        EXPECT_EQ(w->List2->count(), 0);
        EXPECT_FALSE(w->Command2[2]->isEnabled());
    }
}

INSTANTIATE_TEST_SUITE_P(Item28, CancelamentoAutomatico,
                         ::testing::Values(CasoItem28{"N", 4, 5}, CasoItem28{"n", 6, 6.25},
                                           CasoItem28{"", 6, 6.25}));

TEST_F(CanccupTeste, NaoNaConfirmacaoSoLimpa) {
    CANCCUP* w = janela();
    pesquisar(w, QStringLiteral("123"));
    w->escolherCupom(0);
    const Retrato antes = retrato();
    store.dialogs().answer(Dialogs::Answer::No);
    w->Command2[2]->click();
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(w->List1->count(), 0);
    EXPECT_TRUE(w->Text2[1]->text().isEmpty());
}

// A failure made after the listing; false when it cannot be made here.
struct CasoFalha {
    const char* nome;
    bool (*falhar)(CanccupTeste&);
};

class FalhaNoMeio : public CanccupTeste, public ::testing::WithParamInterface<CasoFalha> {};

const CasoFalha kFalhas[] = {
    {"NFISCAL refuses its second row",
     [](CanccupTeste& t) {
         recusar(t.app().mercado(), QStringLiteral("NFISCAL"), QStringLiteral("INSERT"),
                 QStringLiteral("disco cheio"), QStringLiteral("NEW.CODPRODUTO = '000001234567'"));
         return true;
     }},
    {"journal folder read-only",
     [](CanccupTeste& t) {
         const QString pasta = QFileInfo(t.diario(1)).path();
         QFile::setPermissions(pasta, QFile::ReadOwner | QFile::ExeOwner);
         // Root writes anyway.
         QFile sonda(pasta + QStringLiteral("/sonda"));
         if (!sonda.open(QIODevice::WriteOnly)) return true;
         sonda.remove();
         return false;
     }},
    {"coupon changed in the journal after listing",
     [](CanccupTeste& t) {
         const QByteArray cancelado = cancelarCupomNoDiario(conteudoArquivo(t.diario(1)), 123);
         QFile f(t.diario(1));
         return f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                f.write(cancelado) == cancelado.size();
     }},
};

TEST_P(FalhaNoMeio, DeixaTudoComoEstava) {
    const CasoFalha& c = GetParam();
    {
        CANCCUP* w = janela();
        pesquisar(w, QStringLiteral("123"));
        w->escolherCupom(0);
        if (!c.falhar(*this)) GTEST_SKIP() << "this user writes into read-only folders";
        const Retrato antes = retrato();
        store.dialogs().answer(Dialogs::Answer::Yes);
        w->Command2[2]->click();
        QFile::setPermissions(QFileInfo(diario(1)).path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(retrato(), antes);
        ASSERT_EQ(store.dialogs().messages.size(), 2);
        EXPECT_TRUE(
            store.dialogs().messages.at(1).text.contains(QStringLiteral("Nada foi cancelado")));
        if (QByteArray(c.nome).startsWith("NFISCAL"))
            permitir(app().mercado(), QStringLiteral("NFISCAL"));
    }
}

INSTANTIATE_TEST_SUITE_P(Casos, FalhaNoMeio, ::testing::ValuesIn(kFalhas));

TEST_F(CanccupTeste, CancelamentoManual) {
    CANCCUP* w = janela();
    EntradaManualCupom* m = w->manual;
    EXPECT_EQ(m->Text1[0]->text(), QStringLiteral("10/03/2026"));
    m->Text1[1]->setText(QStringLiteral("55"));
    m->Text1[2]->setText(QStringLiteral("3"));
    for (const auto& [codigo, qt] :
         {std::pair{"7891234567895", "2"}, std::pair{"12345670", "0.5"}}) {
        m->Text1[3]->setText(QString::fromUtf8(codigo));
        m->sairDoCodigo();
        m->Text1[4]->setText(QString::fromUtf8(qt));
        m->sairDaQuantidade();
    }
    ASSERT_EQ(m->itens().size(), 2u);
    EXPECT_EQ(m->Label2->text(), QStringLiteral("28.90"));

    // A date that is not 10 characters, or no day of the calendar, stops before the question.
    for (const char* data : {"10/3/26", "31/02/2026", "10-03-2026"}) {
        SCOPED_TRACE(data);
        store.dialogs().clear();
        m->Text1[0]->setText(QString::fromLatin1(data));
        w->cancelar_cupom();
        EXPECT_EQ(store.dialogs().texts(),
                  QStringList{QStringLiteral("Preciso da DATA do cancelamento deste cupom.")});
        EXPECT_EQ(estoque("789123456789"), (Estoque{10, 4, 6}));
        EXPECT_EQ(linhasNfiscal(), 0);
    }

    store.dialogs().clear();
    m->Text1[0]->setText(QStringLiteral("09/03/2026"));
    m->Text1[1]->setText(QStringLiteral("55"));
    m->Text1[2]->setText(QStringLiteral("3"));
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->cancelar_cupom();
    ASSERT_EQ(store.dialogs().messages.size(), 1);
    EXPECT_EQ(store.dialogs().messages.at(0).defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(estoque("789123456789"), (Estoque{12, 6, 6}));
    EXPECT_EQ(estoque("000001234567"), (Estoque{20.5, 5.5, 15}));
    EXPECT_EQ(linhasNfiscal(), 2);
    EXPECT_EQ(app().mercado().textos("SELECT NNOTA FROM NFISCAL"), (QStringList{"55", "55"}));
    EXPECT_EQ(auditoria(), QStringList{"Cancelou nota: 55 do dia 09/03/2026 do PDV 3 de R$28.90"});
    w->LIMPAR();
    EXPECT_TRUE(m->itens().empty());
    for (QLineEdit* campo : m->Text1)
        EXPECT_TRUE(campo->text().isEmpty());
}

// The operator's path on the manual tab: the menu, the sale typed, a code mistyped and typed
// again, the quantity, "Cancelar Venda"; the sale's own day is the one stored.
TEST_F(CanccupTeste, OperatorTypesTheSaleAndCancelsIt) {
    escolherMenu(&menu.estoque(), {"Diversos", "Cancelar venda pelo cupom"});
    auto* w = qobject_cast<CANCCUP*>(app().windows().loaded("CANCCUP"));
    ASSERT_NE(w, nullptr);
    abrirJanela(w);
    mensagensNaTela(store.dialogs(), w);
    EntradaManualCupom* m = w->manual;
    clicarAba(w, "Manual");
    digitarNaCaixa(m->Text1[0], "09/03/2026");
    digitarNaCaixa(m->Text1[1], "55");
    digitarNaCaixa(m->Text1[2], "3");
    digitarNaCaixa(m->Text1[3], "7891234567890", Qt::Key_Return);
    EXPECT_EQ(store.dialogs().texts(), QStringList{"CÓDIGO INCORRETO!"});
    EXPECT_EQ(foco(), m->Text1[3]);
    teclar("7891234567895");
    tecla(Qt::Key_Return);
    EXPECT_EQ(foco(), m->Text1[4]);
    teclar("2");
    tecla(Qt::Key_Return);
    EXPECT_EQ(m->Label2->text(), "9.00");
    EXPECT_EQ(m->Text1[0]->text(), "09/03/2026");
    store.dialogs().answer(Dialogs::Answer::Yes);
    clicar(w, "&Cancelar Venda");
    store.dialogs().aoMostrar = nullptr;
    EXPECT_EQ(estoque("789123456789"), (Estoque{12, 6, 6}));
    EXPECT_EQ(auditoria(), QStringList{"Cancelou nota: 55 do dia 09/03/2026 do PDV 3 de R$9.00"});
}

// The operator's path on the automatic tab: date and coupon typed, "Pesquisar", the coupon of
// checkout 1 clicked in the list, "Cancelar este cupom", Yes.
TEST_F(CanccupTeste, OperatorFindsTheCouponAndCancelsIt) {
    CANCCUP* w = janela();
    abrirJanela(w);
    mensagensNaTela(store.dialogs(), w);
    clicarAba(w, "Automático");
    digitarNaCaixa(w->Text2[0], "10/12/2026");
    digitarNaCaixa(w->Text2[1], "123");
    clicar(w, "&Pesquisar");
    ASSERT_EQ(w->List1->count(), 2);
    ASSERT_TRUE(w->List1->item(0)->text().contains(QLatin1String("CAIXA001")))
        << w->List1->item(0)->text().toStdString();
    EXPECT_FALSE(botao(w, "Ca&ncelar este cupom")->isEnabled());
    QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {},
                      w->List1->visualItemRect(w->List1->item(0)).center());
    EXPECT_EQ(w->List2->count(), 2);
    store.dialogs().answer(Dialogs::Answer::Yes);
    clicar(w, "Ca&ncelar este cupom");
    store.dialogs().aoMostrar = nullptr;
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{QStringLiteral("Tem certeza que deseja cancelar esta nota?")});
    EXPECT_EQ(estoque("789123456789"), (Estoque{12, 6, 6}));
    EXPECT_EQ(estoque("000001234567"), (Estoque{21.25, 6.25, 15}));
    EXPECT_EQ(conteudoArquivo(diario(1)),
              conteudoArquivo(fixtureCanccup(QStringLiteral("caixa001_cancelado.log"))));
    EXPECT_EQ(w->List1->count(), 0);
    EXPECT_TRUE(w->Text2[1]->text().isEmpty());
    EXPECT_EQ(foco(), w->Text2[0]);
}

TEST_F(CanccupTeste, ManualFalhandoNaoDevolveNada) {
    CANCCUP* w = janela();
    EntradaManualCupom* m = w->manual;
    m->Text1[1]->setText(QStringLiteral("55"));
    m->Text1[2]->setText(QStringLiteral("3"));
    for (const char* codigo : {"7891234567895", "12345670"}) {
        m->Text1[3]->setText(QString::fromUtf8(codigo));
        m->sairDoCodigo();
        m->Text1[4]->setText(QStringLiteral("1"));
        m->sairDaQuantidade();
    }
    recusar(app().mercado(), QStringLiteral("NFISCAL"), QStringLiteral("INSERT"),
            QStringLiteral("disco cheio"), QStringLiteral("NEW.CODPRODUTO = '000001234567'"));
    const Retrato antes = retrato();
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->cancelar_cupom();
    EXPECT_EQ(retrato(), antes);
    permitir(app().mercado(), QStringLiteral("NFISCAL"));
}

TEST_F(CanccupTeste, AbasPelosItens41E47) {
    struct Caso {
        const char* item47;
        const char* legenda;
    };
    for (const Caso& c : {Caso{"S", "&Automático"}, Caso{"s", "&Automático"},
                          Caso{"", "Sem acesso"}, Caso{"N", "Sem acesso"}}) {
        SCOPED_TRACE(c.item47);
        item(47, QString::fromUtf8(c.item47));
        CANCCUP w(app());
        EXPECT_EQ(w.SSTab1->currentIndex(), 0);
        EXPECT_EQ(w.SSTab1->tabText(1), QString::fromUtf8(c.legenda));
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Cancelamento do cupom fiscal POLICAIX"));
    }
    // Without item 41 the automatic tab cannot be chosen.
    item(41, QString());
    CANCCUP w(app());
    w.SSTab1->setCurrentIndex(1);
    EXPECT_EQ(w.SSTab1->currentIndex(), 0);
}

// Checkout 001's journal with one record of coupon 123 changed: the journal is refused naming
// its line, at the search or, written after it, when the coupon is chosen; nothing is given back.
TEST_F(CanccupTeste, DiarioComRegistroInvalidoNaoEListado) {
    const struct {
        const char* nome;
        int linha;      // of the journal, from 1
        const char* de; // the bytes replaced in that line
        const char* para;
        const char* defeito; // as the message puts it
    } casos[] = {
        // Measured: given back as -1000, the stock of 10 became -990.
        {"negative quantity", 7, "5000002P", "5-01000P",
         "um valor inválido (quantidade \"-01000\")"},
        {"inf quantity", 7, "5000002P", "5   infP", "um valor inválido (quantidade \"   inf\")"},
        {"nan quantity", 7, "5000002P", "5nan   P", "um valor inválido (quantidade \"nan   \")"},
        {"exponent", 7, "5000002P", "52e+011P", "um valor inválido (quantidade \"2e+011\")"},
        {"blank inside the quantity", 7, "5000002P", "5000 02P",
         "um valor inválido (quantidade \"000 02\")"},
        {"code not digits", 7, "7891234567895", "78912345678X5",
         "um valor inválido (código \"   78912345678X5\")"},
        {"weighed flag", 7, "T0 FIM", "T0XFIM", "um valor inválido (pesado \"X\")"},
        {"item cut short", 7, "P.UNIT 000000450 TOTAL 000000450 ALIQ T0 FIM", "P.UNIT",
         "um registro incompleto"},
        {"negative total", 9, "0000001525", "-000001525",
         "um valor inválido (total \"-000001525\")"},
    };
    const QString linha007 = QStringLiteral("VALOR DA NOTA:     37.00 15:30 >") + diario(7);
    const QByteArray original = conteudoArquivo(diario(1));
    const auto gravar = [this](const QByteArray& bytes) {
        QFile f(diario(1));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        QList<QByteArray> linhasDiario = original.split('\n');
        ASSERT_TRUE(linhasDiario[c.linha - 1].contains(c.de));
        linhasDiario[c.linha - 1].replace(c.de, c.para);
        const QByteArray invalido = linhasDiario.join('\n');
        const QString mensagem =
            QStringLiteral("O diário %1, linha %2, traz %3: o cupom não foi listado.")
                .arg(diario(1))
                .arg(c.linha)
                .arg(QString::fromUtf8(c.defeito));

        // At the search: that journal's coupon is left out, the other checkout's listed.
        gravar(invalido);
        const Retrato antes = retrato();
        CANCCUP* w = janela();
        store.dialogs().clear();
        w->Text2[0]->clear();
        QTest::keyClicks(w->Text2[0], QStringLiteral("10/12/2026"));
        w->Text2[1]->clear();
        QTest::keyClicks(w->Text2[1], QStringLiteral("123"));
        w->Command2[0]->click();
        EXPECT_EQ(store.dialogs().texts(), QStringList{mensagem});
        EXPECT_EQ(linhas(w->List1), QStringList{linha007});

        // Written after the search: found again when the coupon is chosen.
        gravar(original);
        store.dialogs().clear();
        w->Command2[0]->click();
        ASSERT_EQ(linhas(w->List1).value(0),
                  QStringLiteral("VALOR DA NOTA:     15.25 09:12 >") + diario(1));
        gravar(invalido);
        w->escolherCupom(0);
        EXPECT_EQ(store.dialogs().texts(), QStringList{mensagem});
        EXPECT_EQ(w->List2->count(), 0);
        EXPECT_FALSE(w->Command2[2]->isEnabled());
        store.dialogs().answer(Dialogs::Answer::Yes);
        w->Command2[2]->click();
        EXPECT_EQ(retrato(), antes);
        gravar(original);
    }
}

// The coupon is typed: what is not a whole number is refused with the field's message, and the
// last search stays listed and is the one cancelled.
TEST_F(CanccupTeste, NumeroDoCupomDigitadoInvalidoNaoPesquisa) {
    CANCCUP* w = janela();
    QTest::keyClicks(w->Text2[0], QStringLiteral("10/12/2026"));
    QTest::keyClicks(w->Text2[1], QStringLiteral("123"));
    w->Command2[0]->click();
    const QStringList listados = linhas(w->List1);
    ASSERT_EQ(listados.size(), 2);
    const struct {
        const char* digitado;
        const char* mensagem;
    } casos[] = {
        {"12a", "Número do cupom: \"12a\" não é um número."},
        {"1e3", "Número do cupom: \"1e3\" não é um número."},
        {"12,5", "Número do cupom: \"12,5\" não é um número inteiro."},
        {"-123", "Número do cupom: \"-123\" não pode ser negativo."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        store.dialogs().clear();
        w->Text2[1]->clear();
        QTest::keyClicks(w->Text2[1], QString::fromUtf8(c.digitado));
        w->Command2[0]->click();
        EXPECT_EQ(store.dialogs().texts(), QStringList{QString::fromUtf8(c.mensagem)});
        EXPECT_EQ(linhas(w->List1), listados);
    }
    w->escolherCupom(0);
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command2[2]->click();
    EXPECT_EQ(estoque("789123456789"), (Estoque{12, 6, 6}));
    EXPECT_EQ(app().mercado().textos("SELECT DISTINCT NNOTA FROM NFISCAL"), QStringList{"123"});
}

// Two machines list coupon 123 of checkout 001 and both cancel it; the other machine's
// cancellation is stored after this one checked the journal and before its own transaction
// (its journal rewrite still to come): this one is refused and the goods come back once.
TEST_F(CanccupTeste, DuasMaquinasNoMesmoCupomDevolvemUmaVez) {
    CANCCUP* w = janela();
    pesquisar(w, QStringLiteral("123"));
    w->escolherCupom(0);
    const QByteArray original = conteudoArquivo(diario(1));
    {
        OutraMaquina outra(store);
        ASSERT_TRUE(outra.aberta);
        CANCCUP w2(outra.app);
        pesquisar(&w2, QStringLiteral("123"));
        w2.escolherCupom(0);
        outra.dialogs().answer(Dialogs::Answer::Yes);
        w2.Command2[2]->click();
        ASSERT_EQ(estoque("789123456789").atual, 12);
    }
    QFile f(diario(1));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(original);
    f.close();
    const Retrato antes = retrato();
    store.dialogs().answer(Dialogs::Answer::Yes);
    w->Command2[2]->click();
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(store.dialogs().texts().value(1),
              QStringLiteral("Esta venda (caixa 1, dia 10/12/2026, cupom 123) já foi cancelada. "
                             "Nada foi cancelado."));
}

// A sale typed again, on this machine or another, with the checkout or coupon written with
// leading zeros, is refused; another coupon of that checkout and day is not.
TEST_F(CanccupTeste, VendaDigitadaSoECanceladaUmaVez) {
    OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    CANCCUP* w = janela();
    CANCCUP w2(outra.app);
    const auto digitar = [](CANCCUP* j, const char* cupom, const char* caixa) {
        j->LIMPAR();
        EntradaManualCupom* m = j->manual;
        QTest::keyClicks(m->Text1[0], QStringLiteral("09/03/2026"));
        QTest::keyClicks(m->Text1[1], QString::fromUtf8(cupom));
        QTest::keyClicks(m->Text1[2], QString::fromUtf8(caixa));
        QTest::keyClicks(m->Text1[3], QStringLiteral("7891234567895"));
        m->sairDoCodigo();
        QTest::keyClicks(m->Text1[4], QStringLiteral("1"));
        m->sairDaQuantidade();
    };
    store.dialogs().answer(Dialogs::Answer::Yes);
    digitar(w, "55", "3");
    w->cancelar_cupom();
    ASSERT_EQ(estoque("789123456789").atual, 11);
    const struct {
        const char* nome;
        bool outraMaquina;
        const char* cupom;
        const char* caixa;
        double estoque;
        const char* recusa;
    } casos[] = {
        {"again here", false, "55", "3", 11,
         "Esta venda (caixa 3, dia 09/03/2026, cupom 55) já foi cancelada. Nada foi cancelado."},
        {"on the other machine", true, "055", "03", 11,
         "Esta venda (caixa 03, dia 09/03/2026, cupom 55) já foi cancelada. Nada foi cancelado."},
        {"another coupon", true, "56", "3", 12, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        CANCCUP* j = c.outraMaquina ? &w2 : w;
        ScriptedDialogs& dialogos = c.outraMaquina ? outra.dialogs() : store.dialogs();
        dialogos.clear();
        dialogos.answer(Dialogs::Answer::Yes);
        digitar(j, c.cupom, c.caixa);
        const qint64 nfiscal = linhasNfiscal();
        j->cancelar_cupom();
        EXPECT_EQ(estoque("789123456789").atual, c.estoque);
        if (c.recusa) {
            EXPECT_EQ(dialogos.texts().value(1), QString::fromUtf8(c.recusa));
            EXPECT_EQ(linhasNfiscal(), nfiscal);
        }
    }
}

// The automatic tab's date is read as the other date fields are: a short form is written out, a
// text that is no date is said so rather than searched as a day without sales.
TEST_F(CanccupTeste, DataDaPesquisaConferida) {
    CANCCUP* w = janela();
    mensagensNaTela(store.dialogs(), w);
    clicarAba(w, QStringLiteral("Automático"));
    digitarNaCaixa(w->Text2[0], QStringLiteral("10/12/26"));
    EXPECT_EQ(w->Text2[0]->text(), QStringLiteral("10/12/2026"));
    digitarNaCaixa(w->Text2[1], QStringLiteral("123"));
    clicar(w, QStringLiteral("&Pesquisar"));
    EXPECT_EQ(w->List1->count(), 2);
    EXPECT_EQ(store.dialogs().texts(), QStringList{});
    const QString naoExiste = QStringLiteral("A data \"10-12-2026\" não existe: digite-a de novo.");
    // Left for another field, or still being typed when the search is pressed.
    for (const Qt::Key sair : {Qt::Key_Tab, Qt::Key_unknown}) {
        SCOPED_TRACE(sair == Qt::Key_Tab ? "Tab" : "Alt+P");
        store.dialogs().clear();
        digitarNaCaixa(w->Text2[0], QStringLiteral("10-12-2026"), sair);
        if (sair == Qt::Key_unknown) atalhoAlt(w, QStringLiteral("&Pesquisar"));
        EXPECT_EQ(store.dialogs().texts(), QStringList{naoExiste});
        EXPECT_TRUE(w->Text2[0]->text().isEmpty());
        EXPECT_EQ(foco(), w->Text2[0]);
    }
}

// The checkout goes on writing its journal between the listing and the cancellation: the coupon,
// unchanged, is cancelled, and what was written since stays after it.
TEST_F(CanccupTeste, LinhasDoCaixaDepoisDaPesquisaNaoImpedem) {
    CANCCUP* w = janela();
    mensagensNaTela(store.dialogs(), w);
    clicarAba(w, QStringLiteral("Automático"));
    digitarNaCaixa(w->Text2[0], QStringLiteral("10/12/2026"));
    digitarNaCaixa(w->Text2[1], QStringLiteral("123"));
    clicar(w, QStringLiteral("&Pesquisar"));
    ASSERT_EQ(w->List1->count(), 2);
    QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {},
                      w->List1->visualItemRect(w->List1->item(0)).center());
    const QByteArray seguinte = "07000130LOJA 01 OPER 05 1500  ABERTURA\r\n";
    {
        QFile f(diario(1));
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(seguinte);
    }
    store.dialogs().answer(Dialogs::Answer::Yes);
    clicar(w, QStringLiteral("Ca&ncelar este cupom"));
    EXPECT_EQ(store.dialogs().texts(),
              QStringList{QStringLiteral("Tem certeza que deseja cancelar esta nota?")});
    EXPECT_EQ(estoque("789123456789"), (Estoque{12, 6, 6}));
    EXPECT_EQ(conteudoArquivo(diario(1)),
              conteudoArquivo(fixtureCanccup(QStringLiteral("caixa001_cancelado.log"))) + seguinte);
}

// A quantity refused on leaving it is said once, with the message box on the screen taking the
// keyboard from the window and giving it back; the product then waits for its quantity.
TEST_F(CanccupTeste, QuantidadeRecusadaDitaUmaVez) {
    CANCCUP* w = janela();
    mensagensNaTela(store.dialogs(), w);
    clicarAba(w, QStringLiteral("Manual"));
    EntradaManualCupom* m = w->manual;
    digitarNaCaixa(m->Text1[3], QStringLiteral("7891234567895"), Qt::Key_Return);
    for (const Qt::Key sair : {Qt::Key_Return, Qt::Key_Tab}) {
        SCOPED_TRACE(sair == Qt::Key_Tab ? "Tab" : "Enter");
        store.dialogs().clear();
        ASSERT_EQ(foco(), m->Text1[4]);
        digitarNaCaixa(m->Text1[4], QStringLiteral("abc"), sair);
        EXPECT_EQ(store.dialogs().texts(),
                  QStringList{QStringLiteral("Qt: \"abc\" não é um número.")});
        EXPECT_EQ(foco(), m->Text1[4]);
        EXPECT_TRUE(m->itens().empty());
    }
    store.dialogs().clear();
    digitarNaCaixa(m->Text1[4], QStringLiteral("2"), Qt::Key_Return);
    EXPECT_EQ(store.dialogs().texts(), QStringList{});
    ASSERT_EQ(m->itens().size(), 1u);
    EXPECT_EQ(m->itens().at(0).quantidade, 2);
}

// A sale refused on the manual tab keeps what was typed for another try; a sale given back
// leaves the tab empty.
TEST_F(CanccupTeste, VendaRecusadaGuardaOQueFoiDigitado) {
    CANCCUP* w = janela();
    mensagensNaTela(store.dialogs(), w);
    clicarAba(w, QStringLiteral("Manual"));
    EntradaManualCupom* m = w->manual;
    const auto digitar = [&](const char* data, const char* cupom) {
        digitarNaCaixa(m->Text1[0], QString::fromUtf8(data));
        digitarNaCaixa(m->Text1[1], QString::fromUtf8(cupom));
        digitarNaCaixa(m->Text1[2], QStringLiteral("3"));
        if (m->itens().empty()) {
            digitarNaCaixa(m->Text1[3], QStringLiteral("7891234567895"), Qt::Key_Return);
            teclar(QStringLiteral("2"));
            tecla(Qt::Key_Return);
        }
    };
    // Coupon 55 given back first.
    digitar("09/03/2026", "55");
    store.dialogs().answer(Dialogs::Answer::Yes);
    clicar(w, QStringLiteral("&Cancelar Venda"));
    ASSERT_EQ(estoque("789123456789").atual, 12);
    ASSERT_TRUE(m->itens().empty());
    const struct {
        const char* nome;
        const char* data;
        const char* cupom;
        bool falhaNoBanco;
        const char* recusa; // the start of the message
    } casos[] = {
        {"no date", "31/02/2026", "56", false, "Preciso da DATA do cancelamento deste cupom."},
        {"given back already", "09/03/2026", "55", false, "Esta venda (caixa 3"},
        {"database failing", "09/03/2026", "56", true, "Ocorreu o erro"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        digitar(c.data, c.cupom);
        if (c.falhaNoBanco)
            recusar(app().mercado(), QStringLiteral("NFISCAL"), QStringLiteral("INSERT"),
                    QStringLiteral("disco cheio"));
        store.dialogs().clear();
        store.dialogs().answer(Dialogs::Answer::Yes);
        clicar(w, QStringLiteral("&Cancelar Venda"));
        if (c.falhaNoBanco) permitir(app().mercado(), QStringLiteral("NFISCAL"));
        ASSERT_FALSE(store.dialogs().texts().isEmpty());
        EXPECT_TRUE(store.dialogs().texts().constLast().startsWith(QString::fromUtf8(c.recusa)))
            << store.dialogs().texts().join(u'|').toStdString();
        EXPECT_EQ(estoque("789123456789").atual, 12);
        EXPECT_EQ(m->itens().size(), 1u);
        EXPECT_EQ(m->Label2->text(), QStringLiteral("9.00"));
        EXPECT_EQ(m->Text1[1]->text(), QString::fromUtf8(c.cupom));
        EXPECT_EQ(m->Text1[2]->text(), QStringLiteral("3"));
    }
    // The items kept go back once the sale is named again.
    digitar("09/03/2026", "56");
    store.dialogs().answer(Dialogs::Answer::Yes);
    clicar(w, QStringLiteral("&Cancelar Venda"));
    EXPECT_EQ(estoque("789123456789").atual, 14);
    EXPECT_TRUE(m->itens().empty());
    EXPECT_TRUE(m->Text1[1]->text().isEmpty());
}

// The manual tab names the sale by its coupon and checkout, both required and keyed by value, as
// the automatic tab keys the coupon it finds: coupon 123 of checkout 1 goes back once whichever
// tab and form gives it, and a field left blank never stands for a sale of its own.
TEST_F(CanccupTeste, ChaveDaVendaDigitadaPeloValorDoCupomEDoCaixa) {
    CANCCUP* w = janela();
    mensagensNaTela(store.dialogs(), w);
    const auto manualmente = [&](const char* cupom, const char* caixa) {
        clicarAba(w, QStringLiteral("Manual"));
        EntradaManualCupom* m = w->manual;
        // A refused sale keeps its items typed: the operator takes them off first.
        while (m->GRID1->maxRows() > 0) {
            clicarCelula(m->GRID1, 1, 1);
            clicar(w, QStringLiteral("&Excluir um item"));
        }
        digitarNaCaixa(m->Text1[0], QStringLiteral("10/12/2026"));
        escreverNaCaixa(m->Text1[1], cupom);
        escreverNaCaixa(m->Text1[2], caixa);
        digitarNaCaixa(m->Text1[3], QStringLiteral("7891234567895"), Qt::Key_Return);
        teclar(QStringLiteral("2"));
        tecla(Qt::Key_Return);
        store.dialogs().answer(Dialogs::Answer::Yes);
        clicar(w, QStringLiteral("&Cancelar Venda"));
    };
    const auto automaticamente = [&](const char*, const char*) {
        clicarAba(w, QStringLiteral("Automático"));
        digitarNaCaixa(w->Text2[0], QStringLiteral("10/12/2026"));
        digitarNaCaixa(w->Text2[1], QStringLiteral("123"));
        clicar(w, QStringLiteral("&Pesquisar"));
        ASSERT_GE(w->List1->count(), 1);
        ASSERT_TRUE(w->List1->item(0)->text().contains(QLatin1String("CAIXA001")));
        QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {},
                          w->List1->visualItemRect(w->List1->item(0)).center());
        store.dialogs().answer(Dialogs::Answer::Yes);
        clicar(w, QStringLiteral("Ca&ncelar este cupom"));
    };
    const char* const jaCancelado =
        "Esta venda (caixa 1, dia 10/12/2026, cupom 123) já foi cancelada. Nada foi cancelado.";
    const struct {
        const char* nome;
        std::function<void(const char*, const char*)> aba;
        const char* cupom;
        const char* caixa;
        double feijao; // FEIJAO's stock after the step (10 at the start)
        const char* recusa;
    } passos[] = {
        {"no checkout", manualmente, "123", "", 10, "Preciso do número do PDV desta venda."},
        {"checkout zero", manualmente, "123", "0", 10, "Preciso do número do PDV desta venda."},
        {"no coupon", manualmente, "", "1", 10, "Preciso do número do cupom desta venda."},
        {"coupon no number", manualmente, "12a", "1", 10,
         "Preciso do número do cupom desta venda."},
        {"typed with zeros", manualmente, "0123", "001", 12, nullptr},
        // The coupon also sold QUEIJO, which did not go back by hand.
        {"found on the journal", automaticamente, nullptr, nullptr, 12, nullptr},
        {"typed again", manualmente, " 123 ", "1", 12, jaCancelado},
        {"another coupon", manualmente, "124", "1", 14, nullptr},
        {"another checkout", manualmente, "123", "2", 16, nullptr},
    };
    for (const auto& p : passos) {
        SCOPED_TRACE(p.nome);
        store.dialogs().clear();
        p.aba(p.cupom, p.caixa);
        EXPECT_EQ(estoque("789123456789").atual, p.feijao);
        const QStringList textos = store.dialogs().texts();
        if (p.recusa)
            EXPECT_TRUE(textos.contains(QString::fromUtf8(p.recusa)))
                << textos.join(u'|').toStdString();
        else
            EXPECT_EQ(textos.size(), 1) << textos.join(u'|').toStdString();
    }
}

// A coupon given back by hand, then found on the automatic tab, which gives back what did not go
// back by hand, once.
class CanccupRestoTeste : public CanccupTeste {
protected:
    void devolverAMaoEPeloAutomatico(const std::vector<std::pair<const char*, const char*>>& aMao,
                                     const char* recusa) {
        CANCCUP* w = janela();
        mensagensNaTela(store.dialogs(), w);
        store.dialogs().clear();
        clicarAba(w, QStringLiteral("Manual"));
        EntradaManualCupom* m = w->manual;
        digitarNaCaixa(m->Text1[0], QStringLiteral("10/12/2026"));
        digitarNaCaixa(m->Text1[1], QStringLiteral("123"));
        digitarNaCaixa(m->Text1[2], QStringLiteral("1"));
        m->Text1[3]->setFocus();
        for (const auto& [codigo, q] : aMao) {
            teclar(QString::fromLatin1(codigo));
            tecla(Qt::Key_Return);
            teclar(QString::fromLatin1(q));
            tecla(Qt::Key_Return);
        }
        store.dialogs().answer(Dialogs::Answer::Yes);
        clicar(w, QStringLiteral("&Cancelar Venda"));
        ASSERT_EQ(store.dialogs().texts().size(), 1)
            << store.dialogs().texts().join(u'|').toStdString();
        store.dialogs().clear();

        clicarAba(w, QStringLiteral("Automático"));
        digitarNaCaixa(w->Text2[0], QStringLiteral("10/12/2026"));
        digitarNaCaixa(w->Text2[1], QStringLiteral("123"));
        clicar(w, QStringLiteral("&Pesquisar"));
        ASSERT_GE(w->List1->count(), 1);
        ASSERT_TRUE(w->List1->item(0)->text().contains(QLatin1String("CAIXA001")));
        QTest::mouseClick(w->List1->viewport(), Qt::LeftButton, {},
                          w->List1->visualItemRect(w->List1->item(0)).center());
        ASSERT_EQ(w->List2->count(), 2);
        store.dialogs().answer(Dialogs::Answer::Yes);
        clicar(w, QStringLiteral("Ca&ncelar este cupom"));
        store.dialogs().aoMostrar = nullptr;
        EXPECT_EQ(store.dialogs().texts().value(1), QString::fromUtf8(recusa ? recusa : ""));
        EXPECT_EQ(estoque("789123456789"), (Estoque{12, 6, 6}));
        EXPECT_EQ(estoque("000001234567"), (Estoque{21.25, 6.25, 15}));
        EXPECT_EQ(
            conteudoArquivo(diario(1)),
            conteudoArquivo(fixtureCanccup(recusa ? QStringLiteral("caixa001.log")
                                                  : QStringLiteral("caixa001_cancelado.log"))));
        // Another machine that listed the coupon before gets nothing more back.
        const Retrato antes = retrato();
        const std::optional<QString> outra =
            devolverVenda(app(),
                          {.fluxo = FluxoCancelamento::CanccupAutomatico,
                           .caixa = QStringLiteral("1"),
                           .data = QDate(2026, 12, 10),
                           .cupom = QStringLiteral("123"),
                           .hora = {},
                           .total = Money::fromCents(1525)},
                          {{.cod_produto = QStringLiteral("789123456789"),
                            .quantidade = 2,
                            .preco_unitario = {},
                            .total = {},
                            .descricao_listada = {}},
                           {.cod_produto = QStringLiteral("000001234567"),
                            .quantidade = 1.25,
                            .preco_unitario = {},
                            .total = {},
                            .descricao_listada = {}}});
        EXPECT_EQ(outra.value_or(QString()),
                  QStringLiteral("Esta venda (caixa 1, dia 10/12/2026, "
                                 "cupom 123) já foi cancelada. Nada foi cancelado."));
        EXPECT_EQ(retrato(), antes);
    }
};

// Part of the coupon by hand: the rest goes back by the automatic tab, and only once.
TEST_F(CanccupRestoTeste, DevolvidoEmParteAMaoORestoVoltaPeloAutomatico) {
    devolverAMaoEPeloAutomatico({{"7891234567895", "1"}}, nullptr);
}

// The whole coupon by hand: the automatic tab gives nothing more back.
TEST_F(CanccupRestoTeste, DevolvidoInteiroAMaoNadaMaisVolta) {
    devolverAMaoEPeloAutomatico({{"7891234567895", "2"}, {"0000012345670", "1,25"}},
                                "Esta venda (caixa 1, dia 10/12/2026, cupom 123) já foi "
                                "cancelada. Nada foi cancelado.");
}

TEST(DiarioPolicaix, CaminhoPeloItem42) {
    const Paths paths(QStringLiteral("/loja"), QStringLiteral("/drive_c"));
    const QDate dia(2026, 12, 10);
    EXPECT_EQ(caminhoDiarioPolicaix(paths, QStringLiteral("D:\\PDV\\DADOS\\"), 7, dia),
              QStringLiteral("/drive_c/PDV/LOG/CAIXA007/26121000.LOG"));
    EXPECT_EQ(caminhoDiarioPolicaix(paths, QStringLiteral("C:\\A\\DADOS\\B\\DADOS\\"), 100, dia),
              QStringLiteral("/drive_c/A/LOG/CAIXA100/26121000.LOG"));
    // Without "\DADOS\": under the program folder.
    EXPECT_EQ(caminhoDiarioPolicaix(paths, QStringLiteral("C:\\PDV\\"), 1, dia),
              QStringLiteral("/loja/001/26121000.LOG"));
}

TEST(DiarioPolicaix, LeitorApontaArquivoELinha) {
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("x.log"));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("07000001LOJA 01 OPER 05 0800\r\n11000001X\r\n");
    f.close();
    try {
        lerDiarioPolicaix(caminho);
        FAIL() << "a short total was read";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  caminho + QStringLiteral(" line 2: total not digits"));
    }
}

} // namespace
} // namespace kv::test
