// The searches and the buttons' work of the sales-log window.
#include "analysis/diarios_caixa.h"
#include "analysis/listLOG.h"
#include "analysis/listagem_logs.h"
#include "analysis/resumo_sem_cupons.h"
#include "analysis/sazonalidades_logs.h"
#include "analysis/totais_caixa.h"
#include "common/aguarde.h"
#include "common/imprimirgrid.h"
#include "platform/ampulheta.h"
#include "platform/db.h"
#include "platform/grid.h"
#include "platform/numero_digitado.h"
#include "startup/app.h"
#include "startup/utilities.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRadioButton>
#include <memory>
#include <vector>

namespace kv {

namespace {

const QString kDataMostradaPesquisa = QStringLiteral("dd/MM/yyyy");
const QString kSemMovimentoPesquisa = QStringLiteral("SEM MOVIMENTO");
const QString kMesPesquisaListlog =
    QStringLiteral("Atenção, só posso pesquisar dentro do mesmo mes do ano.");

void esvaziarPesquisa(Grid* g, int linhas) {
    g->clear();
    g->setMaxRows(linhas);
}

QStringList textosTotais(const TotaisMaquina& m, bool linhaTotais) {
    return {m.ticket.toString(),
            m.cartao.toString(),
            m.cheque.toString(),
            m.outros.toString(),
            m.dinheiro ? m.dinheiro->toString() : (linhaTotais ? Money().toString() : QString()),
            m.cancelado.toString(),
            m.total.toString(),
            QString::number(m.clientes)};
}

QString duasCasasPesquisa(qint64 n) {
    return QString::number(double(n), 'f', 2);
}

} // namespace

void listLOG::pesquisar() {
    Frame5->show();
    bool sazonal = false;
    for (int i = 0; i < List5->count(); ++i)
        sazonal = sazonal || List5->item(i)->checkState() == Qt::Checked;
    if (sazonal)
        LISTAR_TUDO_COM_SAZONALIDADE();
    else
        listartudo();
    Frame5->hide();
}

void listLOG::listartudo() {
    if (itemTorvale()) {
        if (Option1[1]->isChecked()) {
            if (novoFormato())
                LISTARTUDO_TORVALEPDV_NOVO();
            else
                LISTARTUDO_TORVALEPDV();
        } else if (novoFormato()) {
            LISTARTUDO_TORVALEPDV_SEM_COPONS_NOVO();
        } else {
            LISTARTUDO_TORVALEPDV_SEM_CUPONS();
        }
        return;
    }
    listar(MembroListagem::Simples);
}

void listLOG::LISTAR_TUDO_COM_SAZONALIDADE() {
    listar(MembroListagem::Sazonal);
}

void listLOG::LISTARTUDO_TORVALEPDV() {
    listar(MembroListagem::Cupons);
}
void listLOG::LISTARTUDO_TORVALEPDV_NOVO() {
    listar(MembroListagem::CuponsNovo);
}
void listLOG::LISTARTUDO_TORVALEPDV_SEM_CUPONS() {
    resumirSemCupons(false);
}
void listLOG::LISTARTUDO_TORVALEPDV_SEM_COPONS_NOVO() {
    resumirSemCupons(true);
}

void listLOG::esvaziarGrades() {
    for (Grid* g : {grid1, GRID4, GRID5, grid6, GRID7, grid8, GRID12, grid_ne})
        esvaziarPesquisa(g, 0);
    for (Grid* g : {GRID9, GRID10, GRID11})
        esvaziarPesquisa(g, 1);
    esvaziarModalidades();
    Label2_2->clear();
}

void listLOG::esvaziarModalidades() {
    grid_pag_modalidades->setRowTexts(1, QStringList(grid_pag_modalidades->maxCols(), QString()));
    Label_total->clear();
}

std::optional<listLOG::Periodo> listLOG::lerPeriodo(const QString& mensagemMes, bool conferirMes) {
    std::array<QDate, 2> dias;
    for (int i = 0; i < 2; ++i) {
        QString texto = GRID2->text(1, i + 1).trimmed();
        if (texto.isEmpty()) {
            texto = app_.clock().today().toString(kDataMostradaPesquisa);
            GRID2->setText(1, i + 1, texto);
        }
        grid2000->setText(1, i + 1, texto);
        Text3[size_t(i)]->setText(texto);
        dias[size_t(i)] = QDate::fromString(converter_data(texto), kDataMostradaPesquisa);
        if (!dias[size_t(i)].isValid()) {
            mensagem(QStringLiteral("Data inválida: ") + digitadoNaMensagem(texto),
                     QString::fromLatin1(kTituloPellaro));
            return std::nullopt;
        }
    }
    if (conferirMes && (dias[0].month() != dias[1].month() || dias[0].year() != dias[1].year())) {
        mensagem(mensagemMes, QString::fromLatin1(kTituloPellaro));
        return std::nullopt;
    }
    return Periodo{dias[0], dias[1]};
}

std::optional<FiltroLogs> listLOG::lerFiltro(const Periodo& periodo, const QString& horaInicio) {
    FiltroLogs f;
    f.de = periodo.de;
    f.ate = periodo.ate;
    const QString vazias[] = {horaInicio, QStringLiteral("23:59")};
    for (int c = 1; c <= 2; ++c)
        if (grid3->text(1, c).trimmed().isEmpty()) grid3->setText(1, c, vazias[c - 1]);
    for (int c = 1; c <= 2; ++c) {
        const QString hora = grid3->text(1, c).trimmed();
        if (!(c == 1 ? horaInicial(hora) : horaFinal(hora))) {
            mensagem(QStringLiteral("Hora inválida: ") + hora +
                         QStringLiteral(". Digite a hora como HH:MM."),
                     QString::fromLatin1(kTituloPellaro));
            return std::nullopt;
        }
        (c == 1 ? f.horaDe : f.horaAte) = hora;
    }
    if (Combo2->currentIndex() > 0) f.maquina = Combo2->currentText().mid(3).toInt();
    const int setor = Combo1->findText(Combo1->currentText());
    if (setor == 0) {
        f.setor = FiltroLogs::Setor::Todos;
    } else if (setor > 0) {
        f.setor = FiltroLogs::Setor::Grupo;
        f.grupo = Combo1->currentText();
    } else {
        f.setor = FiltroLogs::Setor::Nenhum;
    }
    for (int i = 0; i < List2->count(); ++i)
        f.produtos << List2->item(i)->text().mid(26).trimmed().rightJustified(12, QLatin1Char('0'));
    // The list offers every season of the season list.
    for (int i = 0; i < List5->count(); ++i) {
        f.sazonalidadesConhecidas << List5->item(i)->text();
        if (List5->item(i)->checkState() == Qt::Checked) f.sazonalidades << List5->item(i)->text();
    }
    return f;
}

bool listLOG::ABRIRARQUIVO(Database& mes, const QString& caminho) {
    QString falha;
    if (!recriarBancosTrabalho(app_.paths(), &falha) || !abrirMesLogs(mes, caminho, &falha)) {
        erro(falha);
        return false;
    }
    return true;
}

void listLOG::listar(MembroListagem membro) {
    const RegrasListagem& regras = regrasListagem(membro);
    Ampulheta ampulheta;
    esvaziarGrades();
    // The season listing has no yearly summary to show, so it lists its month.
    const bool sintetica = membro != MembroListagem::Sazonal && Check5->isChecked();
    const auto periodo = lerPeriodo(kMesPesquisaListlog, !sintetica);
    if (!periodo) return;
    auto filtro = lerFiltro(*periodo, QString::fromLatin1(regras.horaInicioVazia));
    if (!filtro) return;
    rs_listagem.reset();
    db_mes.close();
    data_inicial_sql = periodo->de;
    data_final_sql = periodo->ate;
    hora_inicial = filtro->horaDe;
    hora_final = filtro->horaAte;
    if (sintetica) {
        SINTETICO();
        if (regras.cupons) {
            resumoSinteticoCupons(*periodo, *filtro);
        } else if (totaisDoPeriodo(*periodo) && GRID1000->maxRows() > 0) {
            const int ultima = GRID1000->maxRows();
            // Card and ticket change places: GRID1000 starts with the ticket.
            const std::pair<int, int> copia[] = {{1, 2}, {2, 1}, {3, 3}, {4, 4},
                                                 {5, 5}, {6, 7}, {8, 6}};
            for (const auto& [destino, origem] : copia)
                GRID10->setText(1, destino, GRID1000->text(ultima, origem));
            Label_total->setText(kTotalSintetico);
        }
        return;
    }
    const QString caminho = caminhoMesLogs(app_.paths(), mesAnoArquivo(periodo->de));
    if (!QFileInfo(caminho).isFile()) {
        mensagem(kSemMovimentoPesquisa, QString::fromLatin1(kTituloPellaro));
        return;
    }
    if (membro != MembroListagem::Sazonal) filtro->sazonalidades.clear();
    QStringList modalidades;
    if (membro == MembroListagem::CuponsNovo) {
        // Without the modalities no tender row can be told by its code.
        if (!modalidades_) {
            mensagem(kSemModalidades, QString::fromLatin1(kTituloPellaro));
            return;
        }
        for (int c = 1; c <= grid_pag_modalidades->maxCols() - 5; ++c)
            modalidades << grid_pag_modalidades->text(0, c);
    }
    if (!ABRIRARQUIVO(db_mes, caminho)) return;
    // The seasons are looked for in the month's own texts.
    std::optional<ConsultaLogs> consulta;
    try {
        consulta = consultaListagem(*filtro, &db_mes);
    } catch (const DbError& e) {
        erro(e.message());
        return;
    }
    if (!consulta) return;
    rs_listagem = *consulta;

    CriteriosListagem criterios;
    criterios.setor = filtro->setor;
    criterios.produtos = !filtro->produtos.isEmpty();
    criterios.grupos = Check4[0]->isChecked();
    criterios.item38 = app_.item(38).toUpper() == QLatin1String("S");
    int passos = 1;
    for (QCheckBox* c : Check4)
        passos += c->isChecked() ? 1 : 0;
    Progresso progresso(app_, passos);
    ResumoListagem resumo;
    try {
        resumo = listarLogs(db_mes, *consulta, membro, criterios, grid1->cells(), modalidades);
    } catch (const DbError& e) {
        erro(e.message());
        return;
    }
    if (resumo.linhas == 0) {
        esvaziarPesquisa(grid1, 0);
        mensagem(kSemMovimentoPesquisa, QString::fromLatin1(kTituloPellaro));
        return;
    }
    progresso.avancar();
    if (regras.cupons) grid1->setActiveCell(1, 1);
    if (regras.cupons || criterios.setor == FiltroLogs::Setor::Grupo) {
        GRID10->show();
        COLOR1->show();
    }
    GRID10->setRowTexts(1, linhaResumo(membro, resumo, criterios));
    if (membro == MembroListagem::CuponsNovo)
        grid_pag_modalidades->setRowTexts(
            1, linhaModalidades(resumo, grid_pag_modalidades->maxCols(), criterios));
    if (regras.cupons)
        Label_total->setText(criterios.filtrado() ? kTotalFiltrado : kTotalCupons);
    else if (!GRID10->text(1, 6).isEmpty())
        Label_total->setText(kTotalItens);
    if (criterios.grupos) {
        GRID4->preencher(linhasGrupos(membro, resumo));
        progresso.avancar();
    }
    const std::pair<int, void (listLOG::*)()> estatisticas[] = {
        {1, regras.cupons ? &listLOG::maisvendidos_torvalepdv : &listLOG::MAISVENDIDOS},
        {2, regras.cupons ? &listLOG::CHECKOUTS_TORVALE : &listLOG::CHECKOUTS},
        {3, regras.cupons ? &listLOG::HORARIOS_TORVALE : &listLOG::HORARIOS},
        {4, regras.cupons ? &listLOG::DIARIO_TORVALE : &listLOG::DIARIO}};
    for (const auto& [caixa, estatistica] : estatisticas)
        if (Check4[size_t(caixa)]->isChecked()) {
            (this->*estatistica)();
            progresso.avancar();
        }
    // The correction takes the tenders of the whole sale, so a search of some products keeps its
    // own sums.
    if (membro == MembroListagem::Simples && filtro->setor == FiltroLogs::Setor::Todos &&
        filtro->produtos.isEmpty() && filtro->horaDe == QLatin1String("00:00") &&
        filtro->horaAte == QLatin1String("23:59") && !criterios.item38) {
        listar_valores_corretos(db_mes, *periodo, filtro->maquina);
        Label_total->setText(kTotalRegistrado);
    }
    QApplication::beep();
}

void listLOG::resumirSemCupons(bool novo) {
    Ampulheta ampulheta;
    esvaziarModalidades();
    const auto periodo = lerPeriodo(kMesPesquisaListlog, !Check5->isChecked());
    if (!periodo) return;
    const auto filtro = lerFiltro(*periodo, QStringLiteral("00:01"));
    if (!filtro) return;
    const QString caminho = caminhoMesLogs(app_.paths(), mesAnoArquivo(periodo->de));
    if (!QFileInfo(caminho).isFile()) {
        mensagem(kSemMovimentoPesquisa, QString::fromLatin1(kTituloPellaro));
        return;
    }
    Database mes;
    if (!novo) {
        esvaziarGrades();
        QString falha;
        if (!abrirMesLogs(mes, caminho, &falha)) {
            erro(falha);
            return;
        }
        try {
            mostrarTenders(resumoSemCupons(mes, *filtro));
        } catch (const DbError& e) {
            erro(e.message());
            return;
        }
        QApplication::beep();
        return;
    }
    if (!modalidades_) {
        mensagem(kSemModalidades, QString::fromLatin1(kTituloPellaro));
        return;
    }
    const int k = modalidadesAntesDoDinheiro();
    esvaziarPesquisa(grid1, 0);
    esvaziarPesquisa(GRID4, 0);
    if (!ABRIRARQUIVO(mes, caminho)) return;
    ResumoModalidades r;
    try {
        r = resumoModalidades(mes, *filtro, k);
    } catch (const DbError& e) {
        erro(e.message());
        return;
    }
    if (r.linhas == 0) {
        esvaziarPesquisa(GRID5, 0);
        esvaziarPesquisa(grid6, 0);
        mensagem(kSemMovimentoPesquisa, QString::fromLatin1(kTituloPellaro));
        return;
    }
    mostrarModalidades(r);
    QApplication::beep();
}

int listLOG::modalidadesAntesDoDinheiro() const {
    // Counted from the grid's last column, as the listing counts.
    return std::max(grid_pag_modalidades->maxCols() - 6, 0);
}

void listLOG::mostrarTenders(const ResumoTenders& r) {
    GRID10->setRowTexts(1, {r.cartao.toString(), r.ticket.toString(), r.cheque.toString(),
                            r.outros.toString(), r.dinheiro.toString(), r.total.toString()});
    Label_total->setText(kTotalCupons);
}

void listLOG::mostrarModalidades(const ResumoModalidades& r) {
    const int k = modalidadesAntesDoDinheiro();
    // A modality that took nothing keeps its cell empty; the total always shows.
    for (int c = 1; c <= k && c <= r.modalidades.size(); ++c)
        grid_pag_modalidades->setText(1, c, r.modalidades[c - 1].toStringOrBlank());
    grid_pag_modalidades->setText(1, k + 1, r.dinheiro.toStringOrBlank());
    grid_pag_modalidades->setText(1, k + 2, r.total.toString());
    grid_pag_modalidades->setText(1, k + 6, r.itensCancelados.toStringOrBlank());
    Label_total->setText(kTotalCupons);
}

void listLOG::resumoSinteticoCupons(const Periodo& periodo, FiltroLogs filtro) {
    // The tenders of the whole sale, whatever sector the summary's groups were read for.
    filtro.setor = FiltroLogs::Setor::Todos;
    filtro.produtos.clear();
    filtro.sazonalidades.clear();
    const bool novo = novoFormato();
    if (novo && !modalidades_) {
        mensagem(kSemModalidades, QString::fromLatin1(kTituloPellaro));
        return;
    }
    const int k = modalidadesAntesDoDinheiro();
    ResumoTenders tenders;
    ResumoModalidades modalidades;
    bool algum = false;
    try {
        for (QDate dia(periodo.de.year(), periodo.de.month(), 1); dia <= periodo.ate;
             dia = dia.addMonths(1)) {
            const QString caminho = caminhoMesLogs(app_.paths(), mesAnoArquivo(dia));
            if (!QFileInfo(caminho).isFile()) continue;
            Database mes;
            QString falha;
            if (!abrirMesLogs(mes, caminho, &falha)) throw DbError(falha);
            algum = true;
            if (novo)
                modalidades += resumoModalidades(mes, filtro, k);
            else
                tenders += resumoSemCupons(mes, filtro);
        }
    } catch (const DbError& e) {
        erro(e.message());
        return;
    }
    if (!algum) {
        mensagem(kSemMovimentoPesquisa, QString::fromLatin1(kTituloPellaro));
        return;
    }
    if (novo)
        mostrarModalidades(modalidades);
    else
        mostrarTenders(tenders);
}

void listLOG::listar_valores_corretos(Database& mes, const Periodo& periodo, int maquina) {
    try {
        const TotaisPorCaixa totais = totaisPorCaixa(mes, periodo.de, periodo.ate);
        preencherGrid1000(totais);
        const ResumoCorrigido c = resumoCorrigido(totais, maquina);
        const Money valores[] = {c.cartao, c.ticket, c.cheque, c.outros, c.dinheiro, c.total};
        for (int col = 1; col <= 6; ++col)
            GRID10->setText(1, col, valores[col - 1].toString());
        GRID10->setText(1, 8, c.itensCancelados.toString());
        GRID10->setText(1, 9, (c.total - Money::readNumber(GRID10->text(1, 10))).toString());
        GRID10->setRowForeColor(1, corPaleta(0));
    } catch (const DbError& e) {
        erro(e.message());
    }
}

void listLOG::preencherGrid1000(const TotaisPorCaixa& t) {
    GRID1000->clear();
    GRID1000->setMaxRows(t.maiorMaquina + 2);
    for (int n = 1; n <= t.maiorMaquina && n <= t.maquinas.size(); ++n)
        if (t.maquinas[n - 1].temLinhas)
            GRID1000->setRowTexts(n, textosTotais(t.maquinas[n - 1], false));
    GRID1000->setRowBackColor(t.maiorMaquina + 1, corPaleta(8));
    GRID1000->setRowBackColor(t.maiorMaquina + 2, corPaleta(15));
    GRID1000->setRowTexts(t.maiorMaquina + 2, textosTotais(t.soma, true));
}

std::optional<QDate> listLOG::diaTotais() {
    QString texto = grid2000->text(1, 1).trimmed();
    if (texto.isEmpty()) {
        texto = app_.clock().today().toString(kDataMostradaPesquisa);
        grid2000->setText(1, 1, texto);
    }
    const QDate dia = QDate::fromString(converter_data(texto), kDataMostradaPesquisa);
    if (!dia.isValid()) {
        mensagem(QStringLiteral("Data inválida: ") + digitadoNaMensagem(texto),
                 QString::fromLatin1(kTituloPellaro));
        return std::nullopt;
    }
    return dia;
}

void listLOG::listartudodenovo() {
    Ampulheta ampulheta;
    esvaziarPesquisa(GRID1000, 0);
    const auto dia = diaTotais();
    if (!dia) return;
    Label2_3->setText(QStringLiteral("Movimento de ") + dia->toString(kDataMostradaPesquisa));
    const QString caminho = caminhoMesLogs(app_.paths(), mesAnoArquivo(*dia));
    if (!QFileInfo(caminho).isFile()) {
        ampulheta.desligar();
        mensagem(kSemMovimentoPesquisa, QString::fromLatin1(kTituloPellaro));
        return;
    }
    Database mes;
    QString falha;
    if (!abrirMesLogs(mes, caminho, &falha)) {
        erro(falha);
        return;
    }
    try {
        preencherGrid1000(totaisPorCaixa(mes, *dia, *dia));
    } catch (const DbError& e) {
        erro(e.message());
    }
}

bool listLOG::totaisDoPeriodo(const Periodo& periodo) {
    Ampulheta ampulheta;
    esvaziarPesquisa(GRID1000, 0);
    std::vector<std::unique_ptr<Database>> abertos;
    std::vector<Database*> meses;
    for (QDate mes(periodo.de.year(), periodo.de.month(), 1); mes <= periodo.ate;
         mes = mes.addMonths(1)) {
        const QString caminho = caminhoMesLogs(app_.paths(), mesAnoArquivo(mes));
        if (!QFileInfo(caminho).isFile()) continue;
        auto db = std::make_unique<Database>();
        QString falha;
        if (!abrirMesLogs(*db, caminho, &falha)) {
            erro(falha);
            return false;
        }
        meses.push_back(db.get());
        abertos.push_back(std::move(db));
    }
    QString rotulo = QStringLiteral("Movimento de ") + periodo.de.toString(kDataMostradaPesquisa);
    if (periodo.ate != periodo.de)
        rotulo += QStringLiteral(" a ") + periodo.ate.toString(kDataMostradaPesquisa);
    Label2_3->setText(rotulo);
    if (meses.empty()) {
        ampulheta.desligar();
        mensagem(kSemMovimentoPesquisa, QString::fromLatin1(kTituloPellaro));
        return false;
    }
    try {
        preencherGrid1000(totaisPorCaixa(meses, periodo.de, periodo.ate));
    } catch (const DbError& e) {
        erro(e.message());
        return false;
    }
    return true;
}

void listLOG::listarTotais() {
    if (!itemTorvale()) {
        listartudodenovo();
        return;
    }
    const auto dia = diaTotais();
    if (!dia) return;
    Ampulheta ampulheta;
    // Without SETUP_M.CFG the grid keeps the older columns, and the older reader fills them.
    try {
        if (novoFormato() && modalidades_)
            LISTAR_TORVALE_NOVO(*dia);
        else
            LISTAR_TORVALE(*dia);
    } catch (const DiarioRecusado& e) {
        // Read before the grid is touched: it keeps what it showed.
        app_.dialogs().message({e.mensagem,
                                QString::fromLatin1(kTituloPellaro),
                                Dialogs::Icon::Warning,
                                Dialogs::Buttons::Ok,
                                {}});
    }
}

void listLOG::LISTAR_TORVALE(const QDate& dia) {
    const QList<CaixaAntigo> caixas = lerDiariosAntigos(app_.paths(), dia);
    Label2_3->setText(QStringLiteral("Movimento de ") + dia.toString(kDataMostradaPesquisa));
    esvaziarPesquisa(GRID_TORVALE, int(caixas.size()) + 2);
    CaixaAntigo soma;
    qint64 gavetas = 0, clientes = 0;
    int r = 0;
    for (const CaixaAntigo& c : caixas) {
        GRID_TORVALE->setRowTexts(++r,
                                  {QString::number(c.pdv), c.cartao.toString(), c.ticket.toString(),
                                   c.cheque.toString(), c.outros.toString(), c.dinheiro.toString(),
                                   duasCasasPesquisa(c.gaveta), c.troco.toString(), QString(),
                                   c.total().toString(), duasCasasPesquisa(c.clientes)});
        soma.cartao += c.cartao;
        soma.ticket += c.ticket;
        soma.cheque += c.cheque;
        soma.outros += c.outros;
        soma.dinheiro += c.dinheiro;
        soma.troco += c.troco;
        gavetas += c.gaveta;
        clientes += c.clientes;
    }
    GRID_TORVALE->setRowTexts(r + 2, {QString(), soma.cartao.toString(), soma.ticket.toString(),
                                      soma.cheque.toString(), soma.outros.toString(),
                                      soma.dinheiro.toString(), duasCasasPesquisa(gavetas),
                                      soma.troco.toString(), duasCasasPesquisa(0),
                                      soma.total().toString(), duasCasasPesquisa(clientes)});
}

void listLOG::LISTAR_TORVALE_NOVO(const QDate& dia) {
    const QStringList& nomes = *modalidades_;
    const int k = int(nomes.size());
    const QList<CaixaNovo> caixas = lerDiariosNovos(app_.paths(), dia, nomes);
    Label2_3->setText(QStringLiteral("Movimento do dia:  ") + dia.toString(kDataMostradaPesquisa));
    esvaziarPesquisa(GRID_TORVALE, int(caixas.size()) + 1);
    CaixaNovo soma;
    soma.modalidades = QList<Money>(k, Money());
    const auto textos = [k](const CaixaNovo& c, const QString& cx) {
        QStringList t{cx};
        for (int i = 0; i < k; ++i)
            t << (i < c.modalidades.size() ? c.modalidades[i] : Money()).toString();
        t << c.dinheiro.toString() << QStringLiteral("%1").arg(c.gaveta, 3, 10, QLatin1Char('0'))
          << c.suprimento.toString() << c.sangria.toString() << QString::number(c.clientes)
          << c.total.toString();
        return t;
    };
    int r = 0;
    for (const CaixaNovo& c : caixas) {
        GRID_TORVALE->setRowTexts(++r, textos(c, QString::number(c.cx)));
        for (int i = 0; i < k && i < c.modalidades.size(); ++i)
            soma.modalidades[i] += c.modalidades[i];
        soma.dinheiro += c.dinheiro;
        soma.gaveta += c.gaveta;
        soma.suprimento += c.suprimento;
        soma.sangria += c.sangria;
        soma.clientes += c.clientes;
        soma.total += c.total;
    }
    QStringList totais = textos(soma, QString());
    totais[k + 2] = QString::number(soma.gaveta);
    GRID_TORVALE->setRowTexts(r + 1, totais);
    GRID_TORVALE->setRowBackColor(r + 1, corPaleta(14));
}

void listLOG::acertar_sazonalidades_no_mes() {
    const auto periodo = lerPeriodo(
        QStringLiteral("Atenção, só posso trabalhar dentro do mesmo mes de um ano."), true);
    if (!periodo) return;
    const QString caminho = caminhoMesLogs(app_.paths(), mesAnoArquivo(periodo->de));
    if (!QFileInfo(caminho).isFile()) {
        mensagem(QStringLiteral("Sem movimento para atualizar"), {});
        return;
    }
    QString falha;
    {
        Ampulheta ampulheta;
        Database mes;
        if (abrirMesLogs(mes, caminho, &falha)) {
            try {
                acertarSazonalidades(app_.mercado(), mes);
            } catch (const DbError& e) {
                falha = e.message();
            }
        }
    }
    if (!falha.isEmpty()) {
        erro(falha);
        return;
    }
    mensagem(QStringLiteral("PRONTO."), {});
}

void listLOG::imprimir(const Grid& grade, const QString& membro, const QString& titulo) {
    imprimirgrid(app_, processos_, grade, impressaoGrade(membro), titulo, destino_);
}

void listLOG::closeEvent(QCloseEvent* evento) {
    evento->accept();
    app_.windows().show(QStringLiteral("financ"));
    app_.windows().unload(objectName());
}

} // namespace kv
