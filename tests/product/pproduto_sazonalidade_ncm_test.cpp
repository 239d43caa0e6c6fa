#include "common/conflito.h"
#include "pproduto_fixture.h"
#include "support/operador.h"
#include "support/outra_maquina.h"

#include <QTabWidget>

namespace kv::test {
namespace {

class PprodutoSazonalidade : public PprodutoFixture {
protected:
    QListWidget* List4() { return filho<QListWidget>(QStringLiteral("List4")); }
    QStringList selecionadas() {
        QStringList nomes;
        for (int i = 0; i < List4()->count(); ++i)
            if (List4()->item(i)->isSelected()) nomes << List4()->item(i)->text();
        return nomes;
    }
    void marcar(const QString& sazonalidade) {
        Grid* g = grade(QStringLiteral("grid_sazon"));
        for (int c = 1; c <= g->maxCols(); ++c)
            if (g->text(0, c) == sazonalidade) g->setChecked(1, c, true);
    }
    // A demo product tagged with exactly this season text.
    Produto comSazonalidade(const QString& texto) {
        const QString codigo = db().scalar(QStringLiteral("SELECT MIN(COD_PRODUTO) FROM PRODUTOS "
                                                          "WHERE SAZONALIDADE = ?"),
                                           {texto})
                                   .toString();
        EXPECT_FALSE(codigo.isEmpty()) << texto.toStdString();
        for (int n = 0;; ++n)
            if (produto(n).codigo == codigo) return produto(n);
    }
};

TEST_F(PprodutoSazonalidade, LoadingSelectsTheProductsSeasonsAndLeavingStoresThem) {
    abrir();
    EXPECT_EQ(List4()->count(), 6);
    EXPECT_EQ(grade(QStringLiteral("grid_sazon"))->maxCols(), 6);
    const Produto p = comSazonalidade(QStringLiteral("CARNAVAL-NATAL-"));
    digitarCodigo(p.celula());
    EXPECT_EQ(selecionadas(), QStringList({"CARNAVAL", "NATAL"}));

    entrar(List4());
    List4()->item(0)->setSelected(false); // CARNAVAL
    List4()->item(1)->setSelected(true);  // PASCOA
    campo(16)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(coluna(p.codigo, QStringLiteral("SAZONALIDADE")).toString(), "PASCOA-NATAL-");
    EXPECT_EQ(filho<QLineEdit>(QStringLiteral("Text7(1)"))->text(), "PASCOA-NATAL-");

    // Nothing selected stores an empty text at once.
    entrar(List4());
    List4()->clearSelection();
    campo(16)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(coluna(p.codigo, QStringLiteral("SAZONALIDADE")).toString(), "");
}

TEST_F(PprodutoSazonalidade, SeasonsAnotherMachineChangedAreKeptAndReadAgain) {
    abrir();
    const Produto p = comSazonalidade(QStringLiteral("CARNAVAL-NATAL-"));
    digitarCodigo(p.celula());
    ASSERT_EQ(selecionadas(), QStringList({"CARNAVAL", "NATAL"}));
    test::OutraMaquina outra(store);
    ASSERT_TRUE(outra.aberta);
    outra.app.mercado().exec("UPDATE PRODUTOS SET SAZONALIDADE = 'NATAL-' WHERE COD_PRODUTO = ?",
                             {p.codigo});
    store.dialogs().clear();
    entrar(List4());
    List4()->item(1)->setSelected(true); // PASCOA
    campo(16)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(store.dialogs().texts(), QStringList{mensagemOutraMaquina()});
    EXPECT_EQ(coluna(p.codigo, QStringLiteral("SAZONALIDADE")).toString(), "NATAL-");
    // The record reads the product again: its seasons as stored now.
    EXPECT_EQ(selecionadas(), QStringList{"NATAL"});
    EXPECT_EQ(filho<QLineEdit>(QStringLiteral("Text7(1)"))->text(), "NATAL-");
}

TEST_F(PprodutoSazonalidade, AnOperatorWhoCannotSaveCannotChangeSeasons) {
    app().state.nivel_operador = 0;
    abrir();
    EXPECT_FALSE(List4()->isEnabled());
    EXPECT_FALSE(botao(QStringLiteral("Command22(1)"))->isEnabled());
    EXPECT_TRUE(botao(QStringLiteral("Command22(0)"))->isEnabled());
}

TEST_F(PprodutoSazonalidade, SearchListsTheMarkedSeasonsProducts) {
    abrir();
    marcar(QStringLiteral("PASCOA"));
    marcar(QStringLiteral("DIA DAS MAES"));
    botao(QStringLiteral("Command22(0)"))->click();
    QStringList esperados;
    QSqlQuery q =
        db().query(QStringLiteral("SELECT DESCRICAO FROM PRODUTOS WHERE SAZONALIDADE IN (?, ?) "
                                  "ORDER BY UPPER(DESCRICAO)"),
                   {QStringLiteral("PASCOA-"), QStringLiteral("DIA DAS MAES-")});
    while (q.next())
        esperados << q.value(0).toString().trimmed();
    ASSERT_FALSE(esperados.isEmpty());
    ASSERT_EQ(lista()->count(), esperados.size());
    for (int i = 0; i < lista()->count(); ++i)
        EXPECT_TRUE(lista()->item(i)->text().startsWith(esperados.at(i))) << i;
    // The first product is loaded.
    EXPECT_EQ(campo(2)->text().trimmed(), esperados.first());

    // A season no product has goes back to the code field.
    Grid* g = grade(QStringLiteral("grid_sazon"));
    for (int c = 1; c <= g->maxCols(); ++c)
        g->setChecked(1, c, false);
    db().exec(QStringLiteral("UPDATE PRODUTOS SET SAZONALIDADE = '' "
                             "WHERE SAZONALIDADE = 'VOLTA AS AULAS-'"));
    marcar(QStringLiteral("VOLTA AS AULAS"));
    campo(16)->setFocus();
    botao(QStringLiteral("Command22(0)"))->click();
    EXPECT_TRUE(campo(0)->hasFocus());
}

TEST_F(PprodutoSazonalidade, RemovingAsksFirst) {
    abrir();
    const int natal = contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS "
                                            "WHERE SAZONALIDADE LIKE '%NATAL-%'"));
    ASSERT_GT(natal, 0);
    marcar(QStringLiteral("NATAL"));
    store.dialogs().answer(Dialogs::Answer::No);
    botao(QStringLiteral("Command22(1)"))->click();
    EXPECT_TRUE(
        store.dialogs().shown(QStringLiteral("Tem certeza que deseja APAGAR a(s) sazonalidades "
                                             "marcadas ao lado de todos os produtos?")));
    EXPECT_EQ(store.dialogs().messages.last().defaultButton, Dialogs::Answer::No);
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS "
                                    "WHERE SAZONALIDADE LIKE '%NATAL-%'")),
              natal);

    store.dialogs().answer(Dialogs::Answer::Yes);
    botao(QStringLiteral("Command22(1)"))->click();
    EXPECT_EQ(contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS "
                                    "WHERE SAZONALIDADE LIKE '%NATAL-%'")),
              0);
    // The other season of those products stays.
    EXPECT_GT(
        contar(QStringLiteral("SELECT COUNT(*) FROM PRODUTOS WHERE SAZONALIDADE = 'CARNAVAL-'")),
        0);
}

// Names holding "-", stored before the register refused it, are seasons whole: loading, the
// search and the removal of the shorter name leave them alone. Names the list does not hold, or
// holds in another letter case, survive a pass through the list.
TEST_F(PprodutoSazonalidade, SeasonsWithAHyphenAndNamesTheListDoesNotHold) {
    db().exec(QStringLiteral("INSERT INTO SAZONALIDADE (SEQUENCIA, DESCRICAO_DA_SAZONALIDADE) "
                             "VALUES (20, 'PRE-NATAL')"));
    const Produto x = produto(12), y = produto(13), z = produto(14);
    const std::pair<Produto, const char*> textos[] = {
        {x, "PRE-NATAL-"}, {y, "NATAL-"}, {z, "VERAO-natal-"}};
    for (const auto& [p, texto] : textos)
        db().exec(QStringLiteral("UPDATE PRODUTOS SET SAZONALIDADE = ? WHERE COD_PRODUTO = ?"),
                  {QString::fromLatin1(texto), p.codigo});
    const auto sazonalidade = [this](const Produto& p) {
        return coluna(p.codigo, QStringLiteral("SAZONALIDADE")).toString();
    };
    const auto passarPelaLista = [this] {
        entrar(List4());
        campo(16)->setFocus();
        QCoreApplication::processEvents();
    };
    abrir();
    digitarCodigo(x.celula());
    EXPECT_EQ(selecionadas(), QStringList{"PRE-NATAL"});
    passarPelaLista();
    EXPECT_EQ(sazonalidade(x), "PRE-NATAL-");

    digitarCodigo(z.celula());
    EXPECT_EQ(selecionadas(), QStringList{"NATAL"});
    passarPelaLista();
    EXPECT_EQ(sazonalidade(z), "VERAO-natal-");
    // A change keeps the name the list does not hold.
    entrar(List4());
    List4()->item(1)->setSelected(true); // PASCOA
    campo(16)->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(sazonalidade(z), "PASCOA-NATAL-VERAO-");

    Grid* g = grade(QStringLiteral("grid_sazon"));
    const auto clicarSazonalidade = [g](const QString& nome) {
        for (int c = 1; c <= g->maxCols(); ++c)
            if (g->text(0, c) == nome) clicarCelula(g, 1, c);
    };
    const auto marcadas = [g] {
        QStringList nomes;
        for (int c = 1; c <= g->maxCols(); ++c)
            if (g->isChecked(1, c)) nomes << g->text(0, c);
        return nomes;
    };
    clicarSazonalidade(QStringLiteral("NATAL"));
    ASSERT_EQ(marcadas(), QStringList{"NATAL"});
    botao(QStringLiteral("Command22(0)"))->click();
    QStringList achados;
    for (int i = 0; i < lista()->count(); ++i)
        achados << lista()->item(i)->text();
    EXPECT_TRUE(achados.filter(x.descricao.trimmed()).isEmpty());
    EXPECT_EQ(achados.filter(y.descricao.trimmed()).size(), 1);
    EXPECT_EQ(achados.filter(z.descricao.trimmed()).size(), 1);

    store.dialogs().answer(Dialogs::Answer::Yes);
    botao(QStringLiteral("Command22(1)"))->click();
    EXPECT_EQ(sazonalidade(x), "PRE-NATAL-");
    EXPECT_EQ(sazonalidade(y), "");
    EXPECT_EQ(sazonalidade(z), "PASCOA-VERAO-");

    clicarSazonalidade(QStringLiteral("NATAL"));
    clicarSazonalidade(QStringLiteral("PRE-NATAL"));
    ASSERT_EQ(marcadas(), QStringList{"PRE-NATAL"});
    store.dialogs().answer(Dialogs::Answer::Yes);
    botao(QStringLiteral("Command22(1)"))->click();
    EXPECT_EQ(sazonalidade(x), "");
    EXPECT_EQ(sazonalidade(z), "PASCOA-VERAO-");
}

// The removal changes the product on screen too: the record follows it, so that its next save
// is no conflict with another machine and the list does not put the season back.
TEST_F(PprodutoSazonalidade, TheRecordFollowsARemovalOfItsOwnSeasons) {
    const Produto p = produto(12);
    db().exec(QStringLiteral("UPDATE PRODUTOS SET SAZONALIDADE = 'NATAL-PASCOA-' "
                             "WHERE COD_PRODUTO = ?"),
              {p.codigo});
    abrir();
    digitarCodigo(p.celula());
    ASSERT_EQ(selecionadas(), QStringList({"PASCOA", "NATAL"}));
    Grid* g = grade(QStringLiteral("grid_sazon"));
    for (int c = 1; c <= g->maxCols(); ++c)
        if (g->text(0, c) == QStringLiteral("NATAL")) clicarCelula(g, 1, c);
    store.dialogs().answer(Dialogs::Answer::Yes);
    clicar(janela(), QStringLiteral("Remover Sazon."));
    EXPECT_EQ(coluna(p.codigo, QStringLiteral("SAZONALIDADE")).toString(), "PASCOA-");
    EXPECT_EQ(filho<QLineEdit>(QStringLiteral("Text7(0)"))->text(), "PASCOA-");
    EXPECT_EQ(selecionadas(), QStringList{"PASCOA"});

    store.dialogs().clear();
    entrar(List4());
    digitarNaCaixa(campo(2), p.descricao + QStringLiteral(" X"));
    clicar(janela(), QStringLiteral("&Gravar"));
    EXPECT_FALSE(store.dialogs().shown(mensagemOutraMaquina()))
        << store.dialogs().texts().join('\n').toStdString();
    EXPECT_EQ(coluna(p.codigo, QStringLiteral("DESCRICAO")).toString().trimmed(),
              p.descricao + QStringLiteral(" X"));
    EXPECT_EQ(coluna(p.codigo, QStringLiteral("SAZONALIDADE")).toString(), "PASCOA-");
}

// Another machine changes a product's seasons between the removal's read and its writing (a
// trigger on the first product's writing plays it, the same moment on both engines): that
// product keeps the other machine's seasons and is named; the others lose the season.
TEST_F(PprodutoSazonalidade, ARemovalLeavesAProductAnotherMachineChangedMeanwhile) {
    const Produto a = produto(12), b = produto(13), c = produto(14);
    for (const Produto& p : {a, b, c})
        db().exec(
            QStringLiteral("UPDATE PRODUTOS SET SAZONALIDADE = 'NATAL-' WHERE COD_PRODUTO = ?"),
            {p.codigo});
    const QString mudar =
        QStringLiteral(
            "UPDATE PRODUTOS SET SAZONALIDADE = 'NATAL-PASCOA-' WHERE COD_PRODUTO = '%1'")
            .arg(b.codigo);
    if (db().onServer()) {
        db().exec(QStringLiteral("CREATE OR REPLACE FUNCTION outra_maquina() RETURNS trigger "
                                 "LANGUAGE plpgsql AS $$ BEGIN %1; RETURN NULL; END $$")
                      .arg(mudar));
        db().exec(QStringLiteral("CREATE TRIGGER outra_maquina AFTER UPDATE ON PRODUTOS FOR EACH "
                                 "ROW WHEN (NEW.COD_PRODUTO = '%1') EXECUTE FUNCTION "
                                 "outra_maquina()")
                      .arg(a.codigo));
    } else {
        db().exec(QStringLiteral("CREATE TRIGGER outra_maquina AFTER UPDATE ON PRODUTOS FOR EACH "
                                 "ROW WHEN NEW.COD_PRODUTO = '%1' BEGIN %2; END")
                      .arg(a.codigo, mudar));
    }
    abrir();
    Grid* g = grade(QStringLiteral("grid_sazon"));
    for (int col = 1; col <= g->maxCols(); ++col)
        if (g->text(0, col) == QStringLiteral("NATAL")) clicarCelula(g, 1, col);
    store.dialogs().clear();
    store.dialogs().answer(Dialogs::Answer::Yes);
    clicar(janela(), QStringLiteral("Remover Sazon."));
    db().exec(QStringLiteral("DROP TRIGGER outra_maquina") +
              (db().onServer() ? QStringLiteral(" ON PRODUTOS") : QString()));
    EXPECT_EQ(coluna(a.codigo, QStringLiteral("SAZONALIDADE")).toString().trimmed(), "");
    EXPECT_EQ(coluna(b.codigo, QStringLiteral("SAZONALIDADE")).toString(), "NATAL-PASCOA-");
    EXPECT_EQ(coluna(c.codigo, QStringLiteral("SAZONALIDADE")).toString().trimmed(), "");
    EXPECT_EQ(store.dialogs().texts().value(1),
              QStringLiteral("Outra máquina alterou as sazonalidades destes produtos depois que "
                             "eles foram lidos; eles ficaram como estão:\n") +
                  b.codigo.trimmed())
        << store.dialogs().texts().join('|').toStdString();
}

// Old names holding "-" that two shorter names joined would spell: the operator's choice of the
// shorter names is stored so that it reads back as chosen, or refused when no text can hold it.
TEST_F(PprodutoSazonalidade, ShorterNamesChosenTogetherReadBackAsChosen) {
    struct Caso {
        QStringList antigas; // names added to the list after PRE, which comes first
        QStringList lidas;   // the seasons of the product once reloaded
        const char* recusa;  // the message, when the choice is refused
    } casos[] = {
        {{"PRE-NATAL"}, {"PRE", "NATAL"}, nullptr},
        {{"PRE-NATAL", "NATAL-PRE"},
         {"PASCOA"},
         "As sazonalidades PRE, NATAL não podem ser gravadas juntas: o texto gravado seria lido "
         "como outra sazonalidade. Nada foi gravado."},
    };
    const Produto p = produto(12), outro = produto(13);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.antigas.join(' ').toStdString());
        db().exec(
            QStringLiteral("DELETE FROM SAZONALIDADE WHERE SEQUENCIA >= 20 OR SEQUENCIA < 0"));
        db().exec(QStringLiteral("INSERT INTO SAZONALIDADE (SEQUENCIA, DESCRICAO_DA_SAZONALIDADE) "
                                 "VALUES (-1, 'PRE')"));
        int sequencia = 20;
        for (const QString& n : c.antigas)
            db().exec(QStringLiteral("INSERT INTO SAZONALIDADE (SEQUENCIA, "
                                     "DESCRICAO_DA_SAZONALIDADE) VALUES (?, ?)"),
                      {sequencia++, n});
        db().exec(
            QStringLiteral("UPDATE PRODUTOS SET SAZONALIDADE = 'PASCOA-' WHERE COD_PRODUTO = ?"),
            {p.codigo});
        store.dialogs().clear();
        abrir();
        digitarCodigo(p.celula());
        ASSERT_EQ(selecionadas(), QStringList{"PASCOA"});
        entrar(List4());
        for (const QString& nome :
             {QStringLiteral("PASCOA"), QStringLiteral("PRE"), QStringLiteral("NATAL")}) {
            QListWidgetItem* item = List4()->findItems(nome, Qt::MatchExactly).value(0);
            ASSERT_NE(item, nullptr) << nome.toStdString();
            List4()->scrollToItem(item);
            QTest::mouseClick(List4()->viewport(), Qt::LeftButton, {},
                              List4()->visualItemRect(item).center());
        }
        ASSERT_EQ(selecionadas(), QStringList({"PRE", "NATAL"}));
        QTest::mouseClick(campo(16), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_EQ(store.dialogs().texts(),
                  c.recusa ? QStringList{QString::fromUtf8(c.recusa)} : QStringList());

        digitarCodigo(outro.celula());
        digitarCodigo(p.celula());
        EXPECT_EQ(selecionadas(), c.lidas);
        // The search and the removal of the old name leave the product alone.
        Grid* g = grade(QStringLiteral("grid_sazon"));
        for (int col = 1; col <= g->maxCols(); ++col)
            if (g->text(0, col) == QStringLiteral("PRE-NATAL")) clicarCelula(g, 1, col);
        store.dialogs().answer(Dialogs::Answer::Yes);
        clicar(janela(), QStringLiteral("Remover Sazon."));
        digitarCodigo(outro.celula());
        digitarCodigo(p.celula());
        EXPECT_EQ(selecionadas(), c.lidas);
        // The next case's list is read when the window opens again.
        app().windows().unload(QStringLiteral("pproduto"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

class PprodutoNcm : public PprodutoFixture {
protected:
    void SetUp() override {
        PprodutoFixture::SetUp();
        db().exec(QStringLiteral("DELETE FROM NCM"));
        inserir("04021010", "Leite em pó integral", 18.6, 24.12);
        inserir("04029000", "Outros leites concentrados", 18.6, 24.12);
        inserir("19053100", "Bolachas e biscoitos", 31.45, 38.2);
        inserir("19000000", "# Capítulo 19", 0, 0);
    }
    void inserir(const char* ncm, const char* descricao, double nac, double imp) {
        db().exec(QStringLiteral("INSERT INTO NCM (NCM, DESCRICAO, ALIQ_NAC, ALIQ_IMP) "
                                 "VALUES (?, ?, ?, ?)"),
                  {QString::fromLatin1(ncm), QString::fromUtf8(descricao), nac, imp});
    }
    QListWidget* List7() { return filho<QListWidget>(QStringLiteral("List7")); }
    QLineEdit* Text15() { return filho<QLineEdit>(QStringLiteral("Text15")); }
    QTabWidget* abas() { return filho<QTabWidget>(QStringLiteral("SSTab1")); }
    QString selecionada() {
        return List7()->currentItem() ? List7()->currentItem()->text() : QString();
    }
};

TEST_F(PprodutoNcm, FinderStandsOnTheRecordsCodeAndTakesTrimmedValues) {
    abrir();
    const Produto p = produto(3);
    digitarCodigo(p.celula());
    grade(QStringLiteral("GRID_IMPOSTO"))->setText(6, 2, QStringLiteral("19053100"));
    botao(QStringLiteral("Command25"))->click();
    EXPECT_EQ(abas()->currentIndex(), 9);
    ASSERT_EQ(List7()->count(), 3);
    EXPECT_TRUE(selecionada().startsWith(QStringLiteral("19053100")));

    struct Caso {
        const char* texto;
        const char* inicio; // the entry selected after typing
    };
    const Caso casos[] = {
        {"0402", "04021010"},  {"BISCOITOS", "19053100"},
        {"leite", "19053100"}, // lower case finds nothing: the selection stays
        {"", "04021010"},      {"CONCENTRADOS", "04029000"},
    };
    for (const Caso& c : casos) {
        Text15()->setText(QString::fromUtf8(c.texto));
        EXPECT_TRUE(selecionada().startsWith(QLatin1String(c.inicio))) << c.texto;
    }

    // Enter in the list takes the entry, without the blanks of its fixed columns.
    QTest::keyClick(Text15(), Qt::Key_Return);
    EXPECT_TRUE(List7()->hasFocus());
    QTest::keyClick(List7(), Qt::Key_Return);
    EXPECT_EQ(abas()->currentIndex(), 0);
    EXPECT_EQ(grade(QStringLiteral("GRID_IMPOSTO"))->text(6, 2), "04029000");
    EXPECT_EQ(campo(18)->text(), "18.6");
    EXPECT_EQ(campo(19)->text(), "24.12");

    // "Desistir" takes nothing.
    botao(QStringLiteral("Command25"))->click();
    Text15()->setText(QStringLiteral("1905"));
    botao(QStringLiteral("Command26(0)"))->click();
    EXPECT_EQ(abas()->currentIndex(), 0);
    EXPECT_EQ(grade(QStringLiteral("GRID_IMPOSTO"))->text(6, 2), "04029000");
}

TEST_F(PprodutoNcm, BatchTabTakesTheEntryIntoItsRepeatRowAndTheRecordStaysAlone) {
    abrir();
    abas()->setCurrentIndex(1);
    botao(QStringLiteral("Command28"))->click();
    EXPECT_EQ(abas()->currentIndex(), 9);
    Text15()->setText(QStringLiteral("BISCOITOS"));
    const QPoint ponto = List7()->visualItemRect(List7()->currentItem()).center();
    QTest::mouseClick(List7()->viewport(), Qt::LeftButton, {}, ponto);
    QTest::mouseDClick(List7()->viewport(), Qt::LeftButton, {}, ponto);
    EXPECT_EQ(abas()->currentIndex(), 1);
    Grid* grid7 = grade(QStringLiteral("grid7"));
    EXPECT_EQ(grid7->text(1, 11), "19053100");
    EXPECT_EQ(grid7->text(1, 12), "31.45");
    EXPECT_EQ(grid7->text(1, 13), "38.2");
    EXPECT_EQ(grid7->activeRow(), 1);
    EXPECT_EQ(grid7->activeCol(), 11);

    // From the batch tab and back with "Desistir": the next entry taken goes to the record.
    botao(QStringLiteral("Command28"))->click();
    botao(QStringLiteral("Command26(0)"))->click();
    botao(QStringLiteral("Command25"))->click();
    Text15()->setText(QStringLiteral("0402"));
    botao(QStringLiteral("Command26(1)"))->click();
    EXPECT_EQ(grade(QStringLiteral("GRID_IMPOSTO"))->text(6, 2), "04021010");
    EXPECT_EQ(grid7->text(1, 11), "19053100");
}

TEST_F(PprodutoNcm, ListLoadsOncePerActivation) {
    abrir();
    botao(QStringLiteral("Command25"))->click();
    EXPECT_EQ(List7()->count(), 3);
    inserir("22021000", "Águas minerais com adição de açúcar", 30.2, 37.5);
    botao(QStringLiteral("Command26(0)"))->click();
    botao(QStringLiteral("Command25"))->click();
    EXPECT_EQ(List7()->count(), 3);

    janela()->hide();
    abrir();
    botao(QStringLiteral("Command25"))->click();
    EXPECT_EQ(List7()->count(), 4);
}

} // namespace
} // namespace kv::test
