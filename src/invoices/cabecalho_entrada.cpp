#include "invoices/cabecalho_entrada.h"

#include "invoices/lancamento.h"
#include "invoices/nota_trabalho.h"
#include "platform/ampulheta.h"
#include "platform/controles.h"
#include "platform/db.h"
#include "platform/fonte_fixa.h"
#include "platform/grid.h"
#include "platform/janela_na_tela.h"
#include "platform/numero_digitado.h"
#include "platform/pesquisa_texto.h"
#include "product/ficha_produto.h"
#include "registers/cfornec.h"
#include "registers/fornecedores.h"
#include "startup/Estoque.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QSqlQuery>
#include <QStringListModel>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace kv::cabecalho_entrada {

namespace {

QString titulo() {
    return QString::fromLatin1(kTituloPellaro);
}

// "Nota já lançada." for the number, series and supplier of the header: the window starts over.
void verificarNotaLancada(App& app, std::span<QLineEdit* const> Text1, Rotinas& rotinas) {
    // A number that does not read ("7201.0") is refused by its own box, not looked up.
    if (!lerNumeroNota(Text1[2]->text()).ok()) return;
    const bool lancada =
        notaJaLancada(app.mercado(), Text1[0]->text(), Text1[2]->text(), Text1[3]->text());
    if (lancada) {
        app.dialogs().warning(QString::fromUtf8(kNotaDigitadaJaLancada), titulo());
        rotinas.LIMPAR();
        Text1[0]->setFocus(Qt::OtherFocusReason);
    } else if (!Text1[3]->text().trimmed().isEmpty()) {
        Text1[4]->setFocus(Qt::OtherFocusReason);
    }
}

// The boxes show and post cents: a third decimal ("1.234", maybe a thousand) is refused, never
// rounded away.
NumeroDigitado lerValorCabecalho(const QLineEdit* caixa) {
    return lerNumeroDigitado(caixa->text(),
                             {caixa->accessibleName(), TipoNumero::Centavos, false, true});
}

void recusarValor(App& app, QLineEdit* caixa, const NumeroDigitado& n) {
    app.dialogs().warning(n.erro, titulo());
    caixa->setFocus(Qt::OtherFocusReason);
}

} // namespace

bool valoresLegiveis(App& app, std::span<QLineEdit* const> Text1) {
    for (int i = 5; i <= 8; ++i) {
        const NumeroDigitado n = lerValorCabecalho(Text1[i]);
        if (!n.ok()) {
            recusarValor(app, Text1[i], n);
            return false;
        }
    }
    return true;
}

AbaCabecalho criarAbaCabecalho(QWidget* janela, const QString& nome, std::span<QLineEdit*> Text1,
                               std::span<const char* const> titulos) {
    janela->setObjectName(nome);
    janela->setWindowTitle(QStringLiteral("Cadastro de Notas Fiscais (ENTRADA)"));
    auto* raiz = new QVBoxLayout(janela);
    auto* abas = new QTabWidget(janela);
    abas->setObjectName(QStringLiteral("SSTab1"));
    raiz->addWidget(abas);
    auto* aba = new QWidget;
    auto* layout = new QVBoxLayout(aba);
    auto* cab = new QGridLayout;
    for (int i = 0; i < int(Text1.size()); ++i) {
        const QString legenda = QString::fromUtf8(titulos[i]);
        Text1[i] = controle<QLineEdit>(aba, QStringLiteral("Text1(%1)").arg(i));
        cab->addWidget(new QLabel(legenda, aba), 0, i);
        cab->addWidget(Text1[i], 1, i);
        QString acessivel = legenda;
        if (acessivel.endsWith(QLatin1String("..")))
            while (acessivel.endsWith(QLatin1Char('.')))
                acessivel.chop(1);
        Text1[i]->setAccessibleName(acessivel);
        if (i <= 8) Text1[i]->installEventFilter(janela);
    }
    // The supplier's CNPJ, "00.000.000/0000-00", shows whole.
    caberDigitos(*Text1[0], 18);
    layout->addLayout(cab);
    return {abas, aba, layout};
}

void Text1_GotFocus(std::span<QLineEdit* const> Text1, int index, Rotinas& rotinas) {
    Text1[2]->setEnabled(true);
    QPalette amarelo = Text1[index]->palette();
    amarelo.setColor(QPalette::Base, NotaTrabalho::kAmarelo);
    Text1[index]->setPalette(amarelo);
    if (index == 0) rotinas.LIMPAR();
}

void Text1_LostFocus(App& app, std::span<QLineEdit* const> Text1, const QComboBox* Combo1,
                     int index, Rotinas& rotinas) {
    QLineEdit* caixa = Text1[index];
    caixa->setPalette(QPalette());
    if (Text1[0]->text().isEmpty() && Text1[1]->text().isEmpty() && Text1[2]->text().isEmpty() &&
        Combo1->currentIndex() > 0)
        rotinas.ACEITAR();
    const QString texto = caixa->text();
    if (texto.isEmpty() && index != 3) return;
    try {
        switch (index) {
        case 0:
            rotinas.LIBERAR();
            pesqfor(app, Text1, rotinas);
            break;
        case 1:
            rotinas.LIBERAR();
            pesqforNOME(app, Text1, rotinas);
            break;
        case 2: {
            const NumeroNota numero = lerNumeroNota(texto);
            if (!numero.ok()) {
                app.dialogs().warning(numero.erro, titulo());
                caixa->setFocus(Qt::OtherFocusReason);
                return;
            }
            if (numero.numero != texto) {
                const QSignalBlocker bloqueio(caixa);
                caixa->setText(numero.numero);
            }
            if (!Text1[0]->text().isEmpty()) rotinas.PESQUISARNOTA();
            break;
        }
        case 3:
            verificarNotaLancada(app, Text1, rotinas);
            break;
        case 4: {
            const QString data = converter_data(texto.trimmed());
            if (data.isEmpty()) {
                app.dialogs().warning(QStringLiteral("Data inválida!"), titulo());
                caixa->clear();
                caixa->setFocus(Qt::OtherFocusReason);
                return;
            }
            const QSignalBlocker bloqueio(caixa);
            caixa->setText(data);
            break;
        }
        default: {
            const NumeroDigitado n = lerValorCabecalho(caixa);
            if (!n.ok()) {
                recusarValor(app, caixa, n);
                return;
            }
            const QSignalBlocker bloqueio(caixa);
            caixa->setText(n.dinheiro.toFixed(22));
            break;
        }
        }
    } catch (const DbError& e) {
        app.dialogs().message({QStringLiteral("Ocorreu o erro:") + e.message(),
                               titulo(),
                               Dialogs::Icon::None,
                               Dialogs::Buttons::Ok,
                               {}});
    }
}

void focoDoCabecalho(QObject* objeto, QEvent* evento, std::span<QLineEdit* const> Text1,
                     QComboBox* Combo1, Rotinas& rotinas) {
    if (!focoDoOperador(evento)) return;
    const bool entrou = evento->type() == QEvent::FocusIn;
    if (objeto == Combo1) return;
    for (int i = 0; i < static_cast<int>(Text1.size()); ++i)
        if (objeto == Text1[i]) entrou ? rotinas.Text1_GotFocus(i) : rotinas.Text1_LostFocus(i);
}

void pesqfor(App& app, std::span<QLineEdit* const> Text1, Rotinas& rotinas) {
    const QString cnpj = Text1[0]->text();
    std::optional<leitura_nfe::Fornecedor> f;
    {
        Ampulheta ampulheta;
        f = leitura_nfe::fornecedorPorCnpj(app.mercado(), cnpj);
    }
    if (f) {
        const QSignalBlocker bloqueio(Text1[1]);
        Text1[1]->setText(f->fantasia);
        rotinas.escolherFornecedor(f->codigo);
        return;
    }
    RunState& s = app.state;
    auto* registro = app.windows().get<cfornec>(QStringLiteral("cfornec"));
    if (!registro) return;
    s.modo_fornecedor_nota = 1;
    s.modo_abertura = 1;
    registro->Text1[12]->setText(cnpj);
    registro->Text1[12]->setReadOnly(true);
    app.windows().showModal(QStringLiteral("cfornec"));
    // The register always leaves 12: the operator types the CNPJ again, which now finds it.
    rotinas.carregarFornecedores();
    rotinas.LIMPAR();
    Text1[0]->setFocus();
}

void pesqforNOME(App& app, std::span<QLineEdit* const> Text1, Rotinas& rotinas) {
    std::optional<leitura_nfe::Fornecedor> f;
    {
        Ampulheta ampulheta;
        f = leitura_nfe::fornecedorPorFantasia(app.mercado(), Text1[1]->text());
    }
    if (!f) {
        app.dialogs().message({QStringLiteral("Fornecedor não encontrado!"),
                               titulo(),
                               Dialogs::Icon::Warning,
                               Dialogs::Buttons::Ok,
                               {}});
        Text1[1]->clear();
        Text1[1]->setFocus();
        return;
    }
    const QSignalBlocker b0(Text1[0]), b1(Text1[1]);
    Text1[0]->setText(f->cgc);
    Text1[1]->setText(f->fantasia);
    rotinas.escolherFornecedor(f->codigo);
}

void ACEITAR(App& app, std::span<QLineEdit* const> Text1, const QComboBox* Combo1, qint64 codigo,
             Rotinas& rotinas) {
    if (Combo1->currentIndex() < 1) return;
    // By its code: a search by the name would take the first supplier whose name starts alike.
    std::optional<kv::Fornecedor> f;
    try {
        f = lerFornecedor(app.mercado(), codigo);
    } catch (const DbError& e) {
        app.dialogs().critical(QStringLiteral("Ocorreu o erro: ") + e.message(), titulo());
        return;
    }
    const QString linha = Combo1->currentText();
    const QSignalBlocker b0(Text1[0]), b1(Text1[1]);
    Text1[0]->setText(f ? f->cgc.trimmed() : linha.mid(52, 20).trimmed());
    Text1[1]->setText(f ? f->fantasia.trimmed() : linha.left(20).trimmed());
    rotinas.escolherFornecedor(codigo);
    rotinas.LIBERAR();
}

void LIBERAR(std::span<QLineEdit* const> Text1, QWidget* grid1) {
    for (int i = 2; i <= 8; ++i)
        Text1[i]->setEnabled(true);
    grid1->setEnabled(true);
    Text1[2]->setFocus(Qt::OtherFocusReason);
}

void mostrarCabecalhoCopia(App& app, std::span<QLineEdit* const> Text1,
                           const copias_nota::CabecalhoCopia& h, Rotinas& rotinas) {
    const QString valores[9] = {h.cnpj,         h.razaoSocial, h.numero,   h.serie,     h.emissao,
                                h.valorLiquido, h.valorIcms,   h.valorIpi, h.valorTotal};
    for (int i = 0; i < 9; ++i) {
        const QSignalBlocker bloqueio(Text1[i]);
        Text1[i]->setText(i >= 5 ? NotaTrabalho::formatarValorCabecalho(valores[i]) : valores[i]);
    }
    if (const auto f = leitura_nfe::fornecedorPorCnpj(app.mercado(), h.cnpj)) {
        const QSignalBlocker bloqueio(Text1[0]);
        Text1[0]->setText(f->cgc);
        rotinas.escolherFornecedor(f->codigo);
    }
}

void pausarEstoque(App& app) {
    if (auto* estoque = janelaEstoque(app)) {
        estoque->Timer1->stop();
        estoque->Timer2->stop();
    }
}

QString linhaList1(const QString& descricao, const QString& codigoDigito) {
    return descricao.leftJustified(30, QLatin1Char(' '), true) + QLatin1Char(' ') +
           codigoDigito.leftJustified(13, QLatin1Char(' '), true);
}

QStringList linhasProdutos(Database& db, const QString& inicio) {
    QStringList linhas;
    if (inicio.trimmed().isEmpty()) {
        // The whole catalogue, read as the rows arrive.
        QSqlQuery q = db.stream(QStringLiteral("SELECT DESCRICAO, COD_PRODUTO, DIGITO FROM "
                                               "PRODUTOS ORDER BY ") +
                                ordemTexto(QStringLiteral("DESCRICAO")));
        while (proximaLinha(q))
            linhas << linhaList1(q.value(0).toString().trimmed(),
                                 q.value(1).toString().trimmed() + q.value(2).toString().trimmed());
        return linhas;
    }
    for (const ItemLista& p : procurarPorDescricao(db, inicio, BuscaDescricao::Inicio))
        linhas << linhaList1(p.descricao, p.cod_produto + p.digito);
    return linhas;
}

QListView* criarList1(QWidget* pai, QStringListModel* modelo, QObject* filtro) {
    auto* lista = new QListView(pai);
    lista->setObjectName(QStringLiteral("List1"));
    lista->setModel(modelo);
    lista->setUniformItemSizes(true);
    lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista->setFont(fonteFixa());
    lista->hide();
    lista->installEventFilter(filtro);
    return lista;
}

void enterNoCodigoComoTab(Grid* grade, int colunaCodigo, std::function<void()> depois) {
    grade->setAoEnter([grade, colunaCodigo, depois = std::move(depois)](int linha, int coluna) {
        if (linha < 1 || coluna != colunaCodigo) return;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QCoreApplication::sendEvent(grade, &tab);
        if (depois) depois();
    });
}

QListWidget* criarList2(QWidget* pai) {
    auto* lista = new QListWidget(pai);
    lista->setObjectName(QStringLiteral("List2"));
    lista->setFont(fonteFixa());
    lista->hide();
    return lista;
}

void criarCamposFornecedor(QGridLayout* grade, int linha, std::span<QLineEdit*, 15> Text4) {
    const char* const campos[15] = {"Código...............",
                                    "CNPJ.....................",
                                    "I.E.......................",
                                    "Razão Social......",
                                    "Nome Fantasia...",
                                    "Endereço.............",
                                    "Bairro..................",
                                    "Cidade......",
                                    "CEP.......",
                                    "UF.......",
                                    "Telefone..................",
                                    "Fax......",
                                    "Contato................",
                                    "Dias p/entrega",
                                    "OBS..................."};
    QWidget* pai = grade->parentWidget();
    for (int i = 0; i < 15; ++i) {
        Text4[i] = new QLineEdit(pai);
        Text4[i]->setObjectName(QStringLiteral("Text4(%1)").arg(i));
        grade->addWidget(new QLabel(QString::fromUtf8(campos[i]), pai), linha + i, 0);
        grade->addWidget(Text4[i], linha + i, 1);
    }
    Text4[0]->setReadOnly(true);
}

} // namespace kv::cabecalho_entrada
