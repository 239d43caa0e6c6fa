#include "platform/aplicacao.h"
#include "platform/grid.h"
#include "startup/app.h"
#include "support/programa_demo.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QSet>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>
#include <iostream>
#include <random>

namespace kv::test {
namespace {

// The walk of every window with odd input, as a careless or hurried operator would do it: every
// box and first-row cell typed into with odd texts and left with Tab or Enter, every button
// pressed and every Alt shortcut and menu entry chosen, the messages answered Yes, No and Cancel
// in turn, and the window closed. It fails on an exception escaping a handler, a database left
// inside a transaction, a window that cannot be closed and a message with an empty or English
// text. In every run a seeded part of it walks each window; KAVRON_PASSEIO=completo walks all of
// it (ctest -L passeio).

const QString kNul = QStringLiteral("ab") + QChar(0) + QStringLiteral("cd");

QStringList textosEstranhos() {
    return {QString(),
            QStringLiteral(" "),
            QStringLiteral("0"),
            QStringLiteral("-1"),
            QStringLiteral("5"),
            QStringLiteral("12,50"),
            QStringLiteral("1.234,56"),
            QStringLiteral("1.234"),
            QStringLiteral("abc"),
            QStringLiteral("1e308"),
            QString(300, QLatin1Char('9')),
            QStringLiteral("'; --"),
            QStringLiteral("ÁÉÍÕÇ"),
            QStringLiteral("31/02/2026"),
            kNul};
}

// KAVRON_PASSEIO_RASTRO=1 prints each action as it is done, to find the one a crash ends on.
bool rastro() {
    static const bool sim = qEnvironmentVariableIsSet("KAVRON_PASSEIO_RASTRO");
    return sim;
}

// KAVRON_PASSEIO_JANELAS=pproduto,cprodut walks only these windows.
QStringList janelasPedidas() {
    static const QStringList nomes =
        qEnvironmentVariable("KAVRON_PASSEIO_JANELAS").split(QLatin1Char(','), Qt::SkipEmptyParts);
    return nomes;
}

bool passeioCompleto() {
    return qEnvironmentVariable("KAVRON_PASSEIO") == QLatin1String("completo");
}

// Words of the libraries' own messages that no message of the program holds.
const QRegularExpression& ingles() {
    static const QRegularExpression re(
        QStringLiteral("\\b(the|error|file|such|cannot|failed|invalid|denied|not found|unknown|"
                       "permission|device|exception|usually|empty|missing|inappropriate)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

enum class Configuracao { Demo, Padrao };

struct Contagem {
    int janelas = 0;
    long acoes = 0;
    QStringList faltas;
    QStringList naoMostradas; // windows that showed nothing to walk when opened as their menu does
};

class Passeio {
public:
    Passeio(Configuracao configuracao, unsigned semente)
        : configuracao_(configuracao), aleatorio_(semente) {}

    bool preparar(QString* erro) {
        if (!programa_.preparar(erro)) return false;
        App& a = app();
        if (configuracao_ == Configuracao::Padrao)
            a.state.itens_configuracao = QStringList(a.state.itens_configuracao.size(), QString());
        dialogos().responder = [this](const Dialogs::Message&) {
            static const Dialogs::Answer respostas[] = {Dialogs::Answer::Yes, Dialogs::Answer::No,
                                                        Dialogs::Answer::Cancel};
            return respostas[respostaSeguinte_++ % 3];
        };
        dialogos().responderEntrada = [this](const QString&) -> std::optional<QString> {
            if (respostaSeguinte_++ % 3 == 2) return std::nullopt;
            return textoAtual_;
        };
        return true;
    }

    App& app() { return programa_.app(); }
    ScriptedDialogs& dialogos() { return programa_.dialogos(); }

    // Walks the window of this registry name; what it found goes into `contagem`.
    void andar(const QString& nome, Contagem& contagem) {
        contagem_ = &contagem;
        nome_ = nome;
        ++contagem.janelas;
        Aplicacao::Guarda anterior =
            Aplicacao::instancia()->definirGuarda([this](QObject* receptor, const QString& e) {
                falta(QStringLiteral("exceção em %1: %2")
                          .arg(receptor ? receptor->objectName() : QString(), e));
            });
        QTimer vigia;
        vigia.setInterval(20);
        QObject::connect(&vigia, &QTimer::timeout, [this] { fecharModais(); });
        vigia.start();

        const bool mostrada = abrir();
        if (!mostrada) contagem.naoMostradas << nome;
        if (mostrada) {
            feitos_.clear();
            andarPaginas();
            if (passeioCompleto()) {
                andarAtalhos();
                andarMenus();
            }
            fechar();
        }
        vigia.stop();
        descarregarTudo();
        Aplicacao::instancia()->definirGuarda(std::move(anterior));
    }

private:
    // Runs the operator's action from the event loop, as the program runs every handler: what
    // the action deletes later goes when the loop gets back control, never under its handler.
    static void agir(const std::function<void()>& acao) {
        QEventLoop laco;
        QTimer::singleShot(0, &laco, [&] {
            acao();
            laco.quit();
        });
        laco.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void falta(const QString& texto) {
        contagem_->faltas << QStringLiteral("%1 [%2]: %3").arg(nome_, acao_, texto);
    }

    // What each action must leave: no transaction open, no message empty or in English.
    void conferir() {
        if (rastro()) std::cerr << nome_.toStdString() << " " << acao_.toStdString() << std::endl;
        ++contagem_->acoes;
        for (Database* db :
             {&app().mercado(), &app().configuracao(), &app().financeiro(), &app().clientes()})
            if (db->transactionDepth() != 0) falta(QStringLiteral("banco dentro de transação"));
        const QList<Dialogs::Message>& mensagens = dialogos().messages;
        for (qsizetype i = mensagensVistas_; i < mensagens.size(); ++i) {
            const QString texto = mensagens[i].text;
            if (texto.trimmed().isEmpty())
                falta(QStringLiteral("mensagem vazia (título \"%1\")").arg(mensagens[i].title));
            else if (ingles().match(texto).hasMatch())
                falta(QStringLiteral("mensagem em inglês: \"%1\"").arg(texto.left(200)));
        }
        mensagensVistas_ = mensagens.size();
        if (mensagens.size() > 2000) {
            dialogos().clear();
            mensagensVistas_ = 0;
        }
    }

    // Boxes and windows shown modally while the walk goes on are answered as an operator who
    // only wants to get on: hidden or rejected, so the action that showed them returns.
    void fecharModais() {
        if (QWidget* menu = QApplication::activePopupWidget()) menu->close();
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal == janela_) return;
        if (auto* d = qobject_cast<QDialog*>(modal))
            d->reject();
        else
            modal->hide();
    }

    // Opens the window as its menu entry does (its hand-over first), but never modally: the
    // walk must go on while it is open.
    bool abrir() {
        acao_ = QStringLiteral("abrir");
        agir([&] { mostrarComoOMenu(app(), nome_); });
        janela_ = app().windows().loaded(nome_);
        conferir();
        if (!janela_) return false;
        if (!janela_->isVisible()) return false;
        janela_->activateWindow();
        (void)QTest::qWaitForWindowActive(janela_, 200);
        return true;
    }

    bool aberta() const { return janela_ && janela_->isVisible(); }

    // Reopens the window an action closed, for the actions still to come.
    bool reabrir() {
        if (aberta()) return true;
        return abrir();
    }

    template <class W> QList<QPointer<W>> visiveis() const {
        QList<QPointer<W>> lista;
        if (!janela_) return lista;
        for (W* w : janela_->findChildren<W*>())
            if (w->isVisible() && w->isEnabled()) lista << QPointer<W>(w);
        return lista;
    }

    QStringList textosDaVez() {
        QStringList todos = textosEstranhos();
        if (passeioCompleto()) {
            // Each text twice in a row: left once with Tab, once with Enter.
            QStringList duas;
            for (const QString& t : todos)
                duas << t << t;
            return duas;
        }
        std::shuffle(todos.begin(), todos.end(), aleatorio_);
        return todos.mid(0, 3);
    }

    // Types the text into what has the focus: by keys, or pasted when keys cannot carry it.
    void digitar(const QString& texto) {
        QWidget* foco = QApplication::focusWidget();
        if (!foco) return;
        textoAtual_ = texto;
        QTest::keyClick(foco, Qt::Key_A, Qt::ControlModifier);
        if (texto.size() > 40 || texto.contains(QChar(0))) {
            QGuiApplication::clipboard()->setText(texto);
            QTest::keyClick(foco, Qt::Key_V, Qt::ControlModifier);
        } else if (texto.isEmpty()) {
            QTest::keyClick(foco, Qt::Key_Delete);
        } else {
            QTest::keyClicks(foco, texto);
        }
    }

    void sair(int vez) {
        if (QWidget* foco = QApplication::focusWidget())
            QTest::keyClick(foco, vez % 2 == 0 ? Qt::Key_Tab : Qt::Key_Return);
    }

    void andarCaixas() {
        QList<QPointer<QWidget>> caixas;
        for (const auto& c : visiveis<QLineEdit>())
            if (!c->isReadOnly()) caixas << QPointer<QWidget>(c.data());
        for (const auto& c : visiveis<QPlainTextEdit>())
            if (!c->isReadOnly()) caixas << QPointer<QWidget>(c.data());
        for (const auto& c : visiveis<QTextEdit>())
            if (!c->isReadOnly()) caixas << QPointer<QWidget>(c.data());
        for (const QPointer<QWidget>& caixa : caixas) {
            const QString chave = chaveDe(caixa);
            if (feitos_.contains(chave)) continue;
            feitos_ << chave;
            int vez = 0;
            for (const QString& texto : textosDaVez()) {
                if (!aberta() || !caixa || !caixa->isVisible() || !caixa->isEnabled()) break;
                acao_ = QStringLiteral("caixa %1 \"%2\"").arg(caixa->objectName(), texto.left(20));
                agir([&] {
                    QTest::mouseClick(caixa, Qt::LeftButton, {}, QPoint(4, caixa->height() / 2));
                    if (caixa && QApplication::focusWidget() != caixa)
                        caixa->setFocus(Qt::MouseFocusReason);
                    digitar(texto);
                    sair(vez);
                });
                ++vez;
                conferir();
            }
        }
        for (const QPointer<Grid>& grade : visiveis<Grid>()) {
            const QString chave = chaveDe(grade);
            if (feitos_.contains(chave)) continue;
            feitos_ << chave;
            for (int coluna = 1; grade && coluna <= grade->maxCols(); ++coluna) {
                int vez = 0;
                for (const QString& texto : textosDaVez()) {
                    if (!aberta() || !grade || !grade->isVisible() || grade->maxRows() < 1) break;
                    const QModelIndex i = grade->cells().index(0, coluna - 1);
                    if (!(grade->cells().flags(i) & Qt::ItemIsEditable)) break;
                    acao_ = QStringLiteral("grade %1 (1, %2) \"%3\"")
                                .arg(grade->objectName())
                                .arg(coluna)
                                .arg(texto.left(20));
                    agir([&] {
                        grade->scrollTo(i);
                        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                                          grade->visualRect(i).center());
                        if (texto.isEmpty() || texto.contains(QChar(0)) || texto.size() > 40) {
                            if (grade) QTest::keyClick(grade, Qt::Key_F2);
                            digitar(texto);
                        } else {
                            textoAtual_ = texto;
                            if (QWidget* foco = QApplication::focusWidget())
                                QTest::keyClicks(foco, texto);
                        }
                        sair(vez);
                    });
                    ++vez;
                    conferir();
                }
            }
        }
    }

    // Whether a button closes, prints or opens on its caption: pressed like the others.
    void apertar(QAbstractButton* b) {
        acao_ = QStringLiteral("botão %1 \"%2\"").arg(b->objectName(), b->text());
        textoAtual_ = textosEstranhos().at(int(contagem_->acoes % textosEstranhos().size()));
        QPointer<QAbstractButton> botao(b);
        agir([&] {
            if (botao) QTest::mouseClick(botao, Qt::LeftButton, {}, botao->rect().center());
        });
        conferir();
    }

    // Where a control lies in its window, by the index of each of its parents among their
    // siblings: the same control of the window opened again has the same key.
    QString chaveDe(const QObject* o) const {
        QStringList indices;
        for (; o && o != janela_; o = o->parent())
            indices.prepend(QString::number(o->parent() ? o->parent()->children().indexOf(o) : 0));
        return indices.join(QLatin1Char('.'));
    }

    // The boxes and buttons in view, then those of every page of each tab widget in turn.
    void andarPaginas() {
        andarCaixas();
        andarBotoes();
        andarComCelulaAberta();
        QStringList abas;
        if (janela_)
            for (QTabWidget* t : janela_->findChildren<QTabWidget*>())
                abas << chaveDe(t);
        for (const QString& chave : abas) {
            for (int pagina = 0; pagina < 30; ++pagina) {
                if (!reabrir()) return;
                QTabWidget* abaEmUso = achar<QTabWidget>(chave);
                if (!abaEmUso || pagina >= abaEmUso->count()) break;
                if (!abaEmUso->isVisible() || !abaEmUso->isTabEnabled(pagina)) continue;
                acao_ = QStringLiteral("aba \"%1\"").arg(abaEmUso->tabText(pagina));
                QPointer<QTabBar> barra(abaEmUso->tabBar());
                agir([&] {
                    if (barra)
                        QTest::mouseClick(barra, Qt::LeftButton, {},
                                          barra->tabRect(pagina).center());
                });
                conferir();
                andarCaixas();
                andarBotoes();
                andarComCelulaAberta();
            }
        }
    }

    void andarBotoes() {
        if (!aberta()) return;
        for (int volta = 0; volta < 200; ++volta) {
            QAbstractButton* proximo = nullptr;
            for (const QPointer<QAbstractButton>& b : visiveis<QAbstractButton>()) {
                const QString chave = chaveDe(b) + QLatin1Char('|') + b->text();
                if (feitos_.contains(chave)) continue;
                proximo = b;
                feitos_ << chave;
                break;
            }
            if (!proximo) break;
            apertar(proximo);
            if (!reabrir()) return;
        }
    }

    template <class W> W* achar(const QString& chave) const {
        if (!janela_) return nullptr;
        for (W* w : janela_->findChildren<W*>())
            if (chaveDe(w) == chave) return w;
        return nullptr;
    }

    // Each button clicked, and its Alt shortcut pressed, while a cell of each grid in view is
    // still being typed in: the window finishes the typing before it acts. The seeded walk tries
    // two buttons a grid, the whole walk every one.
    void andarComCelulaAberta() {
        if (!reabrir()) return;
        QStringList grades, botoes;
        for (const QPointer<Grid>& g : visiveis<Grid>()) {
            const QString chave = QStringLiteral("aberta|") + chaveDe(g);
            if (!g->isEditable() || feitos_.contains(chave)) continue;
            feitos_ << chave;
            grades << chaveDe(g);
        }
        for (const QPointer<QAbstractButton>& b : visiveis<QAbstractButton>())
            if (!b->text().isEmpty()) botoes << chaveDe(b);
        if (!passeioCompleto()) {
            std::shuffle(botoes.begin(), botoes.end(), aleatorio_);
            botoes = botoes.mid(0, 2);
        }
        for (const QString& chaveGrade : grades) {
            for (const QString& chaveBotao : botoes) {
                for (const bool atalho : {false, true}) {
                    if (!reabrir()) return;
                    QPointer<Grid> grade = achar<Grid>(chaveGrade);
                    QPointer<QAbstractButton> botao = achar<QAbstractButton>(chaveBotao);
                    if (!grade || !botao || !grade->isVisible() || !botao->isVisible() ||
                        !botao->isEnabled() || grade->maxRows() < 1)
                        continue;
                    const QKeySequence letra = QKeySequence::mnemonic(botao->text());
                    if (atalho && letra.isEmpty()) continue;
                    int coluna = 1;
                    while (coluna <= grade->maxCols() &&
                           (grade->isColHidden(coluna) ||
                            !(grade->cells().flags(grade->cells().index(0, coluna - 1)) &
                              Qt::ItemIsEditable) ||
                            grade->cellType(1, coluna) != CellType::Text))
                        ++coluna;
                    if (coluna > grade->maxCols()) break;
                    textoAtual_ =
                        textosEstranhos().at(int(contagem_->acoes % textosEstranhos().size()));
                    acao_ = QStringLiteral("%1 com a célula (1, %2) de %3 aberta")
                                .arg(atalho ? letra.toString()
                                            : QStringLiteral("botão \"%1\"").arg(botao->text()))
                                .arg(coluna)
                                .arg(grade->objectName());
                    agir([&] {
                        const QModelIndex i = grade->cells().index(0, coluna - 1);
                        grade->scrollTo(i);
                        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {},
                                          grade->visualRect(i).center());
                        if (QWidget* foco = QApplication::focusWidget())
                            QTest::keyClick(foco, Qt::Key_1);
                        if (!botao) return;
                        if (atalho) {
                            if (QWidget* foco = QApplication::focusWidget())
                                QTest::keyClick(foco, letra[0].key(), letra[0].keyboardModifiers());
                        } else
                            QTest::mouseClick(botao, Qt::LeftButton, {}, botao->rect().center());
                    });
                    conferir();
                    fecharOutras();
                }
            }
        }
    }

    void andarAtalhos() {
        if (!aberta()) return;
        QString letras;
        for (const QPointer<QAbstractButton>& b : visiveis<QAbstractButton>()) {
            const qsizetype e = b->text().indexOf(QLatin1Char('&'));
            if (e >= 0 && e + 1 < b->text().size()) letras += b->text().at(e + 1).toUpper();
        }
        for (const QChar letra : letras) {
            if (!reabrir()) return;
            acao_ = QStringLiteral("Alt+%1").arg(letra);
            agir([&] {
                if (janela_) QTest::keyClick(janela_, Qt::Key(letra.unicode()), Qt::AltModifier);
                QTest::qWait(150);
            });
            conferir();
        }
    }

    void andarMenus() {
        if (!aberta()) return;
        const auto* barra = janela_->findChild<QMenuBar*>();
        if (!barra) return;
        QList<QPointer<QAction>> acoes;
        std::function<void(QMenu*)> juntar = [&](QMenu* menu) {
            for (QAction* a : menu->actions()) {
                if (a->menu())
                    juntar(a->menu());
                else if (!a->isSeparator())
                    acoes << QPointer<QAction>(a);
            }
        };
        for (QAction* a : barra->actions())
            if (a->menu()) juntar(a->menu());
        for (const QPointer<QAction>& a : acoes) {
            if (!reabrir() || !a || !a->isEnabled() || !a->isVisible()) continue;
            acao_ = QStringLiteral("menu \"%1\"").arg(a->text());
            agir([&] {
                if (a) a->trigger();
            });
            conferir();
            fecharOutras();
        }
    }

    // Windows an action opened beside the walked one are closed before the next.
    void fecharOutras() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w != janela_ && w->isVisible() && !qobject_cast<QMenu*>(w)) w->close();
    }

    void fechar() {
        acao_ = QStringLiteral("fechar");
        fecharOutras();
        if (!janela_) return;
        for (int vez = 0; vez < 3 && aberta(); ++vez)
            agir([&] {
                if (janela_) janela_->close();
            });
        if (aberta()) falta(QStringLiteral("a janela não fecha"));
        conferir();
    }

    void descarregarTudo() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !qobject_cast<QMenu*>(w)) w->hide();
        QCoreApplication::processEvents();
        for (const QString& nome : app().windows().names())
            if (app().windows().loaded(nome)) app().windows().unload(nome);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        janela_ = nullptr;
    }

    Configuracao configuracao_;
    std::mt19937 aleatorio_;
    ProgramaDemo programa_;
    QPointer<QWidget> janela_;
    QSet<QString> feitos_; // the boxes, grids and buttons of the window already walked
    QString nome_;
    QString acao_;
    QString textoAtual_;
    Contagem* contagem_ = nullptr;
    qsizetype mensagensVistas_ = 0;
    unsigned respostaSeguinte_ = 0;
};

// The registry's windows are walked in groups, so that the run's shards share them.
constexpr int kGrupos = 8;

class PasseioJanelas : public ::testing::TestWithParam<int> {};

TEST_P(PasseioJanelas, NoWindowFailsOnOddInputOrAnyOfItsActions) {
    const int grupo = GetParam();
    QElapsedTimer relogio;
    relogio.start();
    Contagem contagem;
    for (const Configuracao configuracao : {Configuracao::Demo, Configuracao::Padrao}) {
        Passeio passeio(configuracao, 1000u * unsigned(grupo) + unsigned(configuracao));
        QString erro;
        ASSERT_TRUE(passeio.preparar(&erro)) << erro.toStdString();
        const QStringList nomes = passeio.app().windows().names();
        for (qsizetype i = 0; i < nomes.size(); ++i) {
            if (i % kGrupos != grupo) continue;
            if (!janelasPedidas().isEmpty() && !janelasPedidas().contains(nomes[i])) continue;
            // The seeded walk takes each window in one configuration, the whole walk in both.
            if (!passeioCompleto() && (i / kGrupos) % 2 != int(configuracao)) continue;
            passeio.andar(nomes[i], contagem);
        }
    }
    std::cout << "walk group " << grupo << ": " << contagem.janelas << " windows, "
              << contagem.acoes << " actions, " << relogio.elapsed()
              << " ms; not shown: " << contagem.naoMostradas.join(QLatin1Char(' ')).toStdString()
              << "\n";
    EXPECT_TRUE(contagem.faltas.isEmpty()) << contagem.faltas.size() << " faults:\n"
                                           << contagem.faltas.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Grupos, PasseioJanelas, ::testing::Range(0, kGrupos));

} // namespace
} // namespace kv::test
