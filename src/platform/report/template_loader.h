#pragma once
// Loads a report template written in JSON, from a path or a Qt resource (":/...").
//
// Format (every key but "type" and "name" optional; geometry numbers in the file's "units":
// "mm" (default), "in" or "micro" for thousandths of a millimetre):
//
// {
//   "name": "ppRelatorio", "documentName": "Report", "units": "mm",
//   "paper": "A4", "orientation": "portrait",            // paper: A4, A3, A5, Letter, Legal
//   "margins": { "left": 6.35, "top": 6.35, "right": 6.35, "bottom": 6.35 },
//   "font": { "family": "Arial", "size": 8 },            // default for every text element
//   "pageHeader": BAND, "title": BAND, "detail": BAND, "summary": BAND, "pageFooter": BAND,
//   "groups": [                                          // outermost first
//     { "name": "gDate", "field": "DATA", "keepTogether": false, "newPage": true,
//       "reprintHeader": true, "header": BAND, "footer": BAND }
//   ]
// }
// BAND = { "name": "hdr", "height": 5.0, "stretch": false, "visible": true, "elements": [ELEMENT] }
// ELEMENT = { "type": "...", "name": "...", "left": 0, "top": 0, "width": 10, "height": 4,
//             "visible": true, ... kind's keys }
//   text kinds (label, dbText, dbMemo, dbCalc, systemVariable):
//     "font": { "family", "size", "bold", "italic" } (merged over the report's font),
//     "align": "left" | "center" | "right", "color": "#000000", "transparent": true,
//     "background": "#FFFFFF", "autoSize": false, "format": "#,0.000;-#,0.000",
//     "blankWhenZero": false
//   label: "caption"
//   dbText: "field", "wordWrap": false;  dbMemo: "field", "stretch": true
//   dbCalc: "field", "calc": "sum" | "count", "resetGroup": "gDate"
//   systemVariable: "variable": "printDateTime" | "pageNumber" | "pageCount" | "pageNofM"
//   shape: "fill": "#FFFFFF" | null (no fill), "pen": 0.5 (points, 0 = none), "penColor",
//          "fullWidth", "fullHeight", "stretchWithBand"
//   line: "position": "top" | "bottom" | "left" | "right", "weight": 0.75, "color",
//         "fullWidth", "fullHeight", "stretchWithBand"
//   image: "resource": ":/logo.png" (optional; code usually sets the picture)
//   region: "elements": [ELEMENT]                         (children share its visibility)
//   subReport: "keepTogether": true, "report": { "title": BAND, "detail": BAND,
//              "summary": BAND, "groups": [...] }         (same keys as a report)
//
// Names must be unique across the report and its sub-reports. A length (a margin, a band's
// height, an element's place or size) may not reach beyond the page's longest side, either
// way; a negative one counts as 0, but a negative margin is refused. Errors (bad JSON, unknown type or key value, duplicate
// names, a length beyond the page) throw std::runtime_error naming the place.

#include "platform/report/report.h"

#include <QJsonObject>
#include <memory>

namespace r14::report {

class TemplateLoader
{
public:
    static std::unique_ptr<Report> loadFile(const QString& pathOrResource);
    static std::unique_ptr<Report> loadJson(const QByteArray& json);
    // Fills an existing, empty report.
    static void load(Report& report, const QJsonObject& root);
};

} // namespace r14::report
