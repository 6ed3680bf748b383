#include "jobPageHtml.h"
#include "support/messageWords.h"

namespace velkora {

namespace {

QString sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return counted(bytes, "byte", "bytes");
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KiB").arg(bytes / 1024.0, 0, 'f', 1);
    return QStringLiteral("%1 MiB").arg(bytes / (1024.0 * 1024.0), 0, 'f', 1);
}

QString warningsText(const ListedJob &job, const QHash<QString, JobNote> &notes)
{
    const auto note = notes.constFind(job.name);
    if (note == notes.constEnd())
        return job.drawingName.isEmpty() ? QStringLiteral("not drawn") : QString();
    if (!note->notDrawn.isEmpty())
        return QStringLiteral("not drawn: %1").arg(note->notDrawn).toHtmlEscaped();
    if (!note->drawingDone)
        return QStringLiteral("being drawn");
    if (note->warnings == 0)
        return QStringLiteral("no warnings");
    return QStringLiteral("%1 %2 (velkora-print preview --text lists them)")
        .arg(note->warnings)
        .arg(note->warnings == 1 ? QStringLiteral("warning") : QStringLiteral("warnings"));
}

QString jobHtml(const ListedJob &job, const QHash<QString, JobNote> &notes)
{
    // A drawing appears only once it is done, so the page never shows half a PNG.
    const auto note = notes.constFind(job.name);
    const bool drawn = !job.drawingName.isEmpty() && (note == notes.constEnd() || note->drawingDone);
    QString html = QStringLiteral("<li class=\"job\" id=\"job-%1\">\n<div class=\"facts\"><h2>%2</h2>\n")
                       .arg(job.name, job.fileName);
    html += QStringLiteral("<p>%1, saved %2</p>\n")
                .arg(sizeText(job.bytes), job.saved.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'")));
    const QString warnings = warningsText(job, notes);
    const bool calm = note != notes.constEnd() && note->drawingDone && note->notDrawn.isEmpty() && note->warnings == 0;
    if (!warnings.isEmpty())
        html += QStringLiteral("<p%1>%2</p>\n").arg(calm ? QString() : QStringLiteral(" class=\"warnings\""), warnings);
    html +=
        QStringLiteral("<p><a href=\"/jobs/%1\" download>download the job's bytes</a></p></div>\n").arg(job.fileName);
    if (drawn)
        html += QStringLiteral("<img src=\"/jobs/%1\" alt=\"drawing of job %2\">\n").arg(job.drawingName, job.name);
    return html + QStringLiteral("</li>\n");
}

} // namespace

QByteArray jobListHtml(const QVector<ListedJob> &jobs, int all, const QHash<QString, JobNote> &notes)
{
    if (jobs.isEmpty())
        return QByteArrayLiteral("<li class=\"none\">No jobs yet.</li>\n");
    QString html;
    for (const ListedJob &job : jobs)
        html += jobHtml(job, notes);
    if (all > jobs.size())
        html += QStringLiteral("<li class=\"none\">and %1 older in the folder</li>\n").arg(all - jobs.size());
    return html.toUtf8();
}

QByteArray jobPageHtml(const QString &folder, const QByteArray &listHtml)
{
    return QByteArrayLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
                             "<title>velkora-9: received jobs</title>\n<style>\n"
                             "body { font-family: sans-serif; margin: 1.5em; background: #f4f4f4; color: #222; }\n"
                             "ol { list-style: none; padding: 0; }\n"
                             ".job { display: flex; gap: 1.5em; align-items: flex-start; background: #fff;"
                             " margin: 0 0 1em; padding: 1em; border-radius: 6px; }\n"
                             ".facts { min-width: 16em; } h2 { margin: 0 0 .3em; font-size: 1.1em; }\n"
                             ".warnings { color: #a33; }\n"
                             "img { border: 1px solid #ccc; max-width: 576px; background: #fff; }\n"
                             "</style>\n<script src=\"/page.js\" defer></script>\n</head>\n<body>\n"
                             "<h1>Received jobs</h1>\n<p>Newest first, from ")
           + folder.toHtmlEscaped().toUtf8()
           + QByteArrayLiteral("; the list follows new jobs as they arrive.</p>\n<ol id=\"jobs\">\n") + listHtml
           + QByteArrayLiteral("</ol>\n</body>\n</html>\n");
}

QByteArray jobPageScript()
{
    return QByteArrayLiteral("'use strict';\n"
                             "const events = new EventSource('/events');\n"
                             "events.onmessage = () => {\n"
                             "  fetch('/list', {cache: 'no-store'})\n"
                             "    .then((answer) => answer.text())\n"
                             "    .then((html) => { document.getElementById('jobs').innerHTML = html; });\n"
                             "};\n");
}

} // namespace velkora
