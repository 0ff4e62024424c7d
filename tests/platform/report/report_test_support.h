#pragma once
// Builders and probes shared by the report engine's tests: small synthetic reports over an
// in-memory pipeline, and the texts each laid-out page prints.

#include "platform/report/report.h"
#include "platform/report/report_document.h"

#include <QStringList>
#include <vector>

namespace r14::report::test {

inline Label* addLabel(Band& band, const QString& name, const QString& caption, double leftMm, double topMm,
                       double widthMm = 40, double heightMm = 4)
{
    auto* l = band.add<Label>(name);
    l->setCaption(caption);
    l->setGeometryMm(leftMm, topMm, widthMm, heightMm);
    return l;
}

inline DbText* addText(Band& band, const QString& name, const QString& field, double leftMm, double topMm,
                       double widthMm = 40, double heightMm = 4)
{
    auto* t = band.add<DbText>(name);
    t->setField(field);
    t->setGeometryMm(leftMm, topMm, widthMm, heightMm);
    return t;
}

// The page frame most engine tests start from: a 10 mm page header with a title, a 5 mm
// footer and 5 mm detail lines, fed by `data`.
inline void setUpPlainPage(Report& report, DataPipeline& data)
{
    report.setPipeline(&data);
    report.pageHeader().setHeightMm(10);
    addLabel(report.pageHeader(), "pageTitle", "Relatório de teste", 0, 0);
    report.pageFooter().setHeightMm(5);
    report.detail().setHeightMm(5);
}

inline DbCalc* addCalc(Band& band, const QString& name, const QString& field, CalcKind kind,
                       const QString& resetGroup, double leftMm, const QString& format = {})
{
    auto* c = band.add<DbCalc>(name);
    c->setField(field);
    c->setCalcKind(kind);
    c->setResetGroup(resetGroup);
    c->setDisplayFormat(format);
    c->setGeometryMm(leftMm, 0, 30, 4);
    return c;
}

// The texts of one page in the order they were laid out, page numbers resolved.
inline QStringList pageTexts(ReportDocument& doc, int index)
{
    QStringList out;
    const PageDisplayList& page = doc.page(index);
    for (const TextRun& t : page.texts)
        out << page.text(t).toString();
    for (const PageVariableItem& v : page.pageVariables)
        out << pageVariableText(v.kind, page.pageNumber, doc.pageCount());
    return out;
}

inline std::vector<QStringList> allPageTexts(Report& report)
{
    ReportDocument doc(report);
    doc.start();
    doc.layoutAll();
    std::vector<QStringList> pages;
    for (int i = 0; i < doc.pagesLaidOut(); ++i)
        pages.push_back(pageTexts(doc, i));
    return pages;
}

inline QStringList flatten(const std::vector<QStringList>& pages)
{
    QStringList all;
    for (const QStringList& p : pages)
        all << p;
    return all;
}

} // namespace r14::report::test
