#include "jobPageHtml.h"

namespace velkora {

namespace {

QString sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 bytes").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KiB").arg(bytes / 1024.0, 0, 'f', 1);
    return QStringLiteral("%1 MiB").arg(bytes / (1024.0 * 1024.0), 0, 'f', 1);
}

QString plural(int count, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

QString warningsHtml(const JobNote &note)
{
    QString html = QStringLiteral("<p class=\"warnings\">%1:</p>\n<ul class=\"warnings\">\n")
                       .arg(plural(note.warnings, "warning", "warnings"));
    for (const QString &warning : note.firstWarnings)
        html += QStringLiteral("<li>%1</li>\n").arg(warning.toHtmlEscaped());
    if (note.warnings > note.firstWarnings.size())
        html += QStringLiteral("<li>and %1 more (velkora-print preview --text lists them all)</li>\n")
                    .arg(note.warnings - note.firstWarnings.size());
    return html + QStringLiteral("</ul>\n");
}

QString stateHtml(const ListedJob &job, const JobNotes &notes)
{
    const auto note = notes.constFind(job.name.toInt());
    const QString warned = QStringLiteral("<p class=\"warnings\">%1</p>\n");
    if (note == notes.constEnd()) {
        if (!job.notDrawn.isEmpty())
            return warned.arg(QStringLiteral("not drawn: %1").arg(job.notDrawn).toHtmlEscaped());
        return job.drawingName.isEmpty() ? warned.arg(QStringLiteral("not drawn yet")) : QString();
    }
    if (!note->notDrawn.isEmpty())
        return warned.arg(QStringLiteral("not drawn: %1").arg(note->notDrawn).toHtmlEscaped());
    if (!note->drawingDone)
        return QStringLiteral("<p>being drawn</p>\n");
    if (note->warnings == 0)
        return QStringLiteral("<p>no warnings</p>\n");
    return warningsHtml(*note);
}

QString jobHtml(const ListedJob &job, const JobNotes &notes)
{
    // A drawing appears only once it is done, so the page never shows half a PNG.
    const auto note = notes.constFind(job.name.toInt());
    const bool drawn = !job.drawingName.isEmpty() && (note == notes.constEnd() || note->drawingDone);
    QString html = QStringLiteral("<li class=\"job\" id=\"job-%1\">\n<div class=\"facts\"><h2>%2</h2>\n")
                       .arg(job.name, job.fileName);
    html += QStringLiteral("<p>%1, saved %2</p>\n")
                .arg(sizeText(job.bytes), job.saved.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss 'UTC'")));
    html += stateHtml(job, notes);
    html +=
        QStringLiteral("<p><a href=\"/jobs/%1\" download>download the job's bytes</a></p></div>\n").arg(job.fileName);
    if (drawn)
        html += QStringLiteral("<img src=\"/jobs/%1\" alt=\"drawing of job %2\">\n").arg(job.drawingName, job.name);
    return html + QStringLiteral("</li>\n");
}

} // namespace

QByteArray jobListHtml(const JobListing &listing, const JobNotes &notes)
{
    QString html;
    if (!listing.fromNewest)
        html += QStringLiteral("<li class=\"none\"><a href=\"/\">newest jobs</a></li>\n");
    if (listing.jobs.isEmpty())
        html += listing.fromNewest ? QStringLiteral("<li class=\"none\">No jobs yet.</li>\n")
                                   : QStringLiteral("<li class=\"none\">No older jobs.</li>\n");
    for (const ListedJob &job : listing.jobs)
        html += jobHtml(job, notes);
    if (listing.older > 0 && !listing.jobs.isEmpty())
        html += QStringLiteral("<li class=\"none\">and %1 older in the folder: <a href=\"/?before=%2\">older "
                               "jobs</a></li>\n")
                    .arg(listing.older)
                    .arg(listing.jobs.last().name.toInt());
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
                             "const refresh = () => {\n"
                             "  fetch('/list' + location.search, {cache: 'no-store'})\n"
                             "    .then((answer) => (answer.ok ? answer.text() : Promise.reject(answer.status)))\n"
                             "    .then((html) => { document.getElementById('jobs').innerHTML = html; })\n"
                             "    .catch(() => {});\n"
                             "};\n"
                             "// Past the server's cap on event streams the stream is refused: try again later.\n"
                             "const follow = () => {\n"
                             "  const events = new EventSource('/events');\n"
                             "  events.onmessage = refresh;\n"
                             "  events.onerror = () => {\n"
                             "    if (events.readyState === EventSource.CLOSED)\n"
                             "      setTimeout(follow, 10000);\n"
                             "  };\n"
                             "};\n"
                             "follow();\n");
}

} // namespace velkora
