#include "jobPageHtml.h"
#include "messageWords.h"

#include <QtCore/QFile>

// Outside any namespace, as Qt's macro wants; a static library's resources are only
// there once registered.
static void registerPageResources()
{
    Q_INIT_RESOURCE(jobPage);
}

namespace velkora {

namespace {

// The page's fixed parts, built into the program from host/serve/page/.
QByteArray pageResource(const QString &name)
{
    static const bool registered = (registerPageResources(), true);
    Q_UNUSED(registered);
    QFile file(QStringLiteral(":/jobPage/") + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString sizeText(qint64 bytes)
{
    if (bytes < 1024)
        return counted(bytes, "byte", "bytes");
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KiB").arg(bytes / 1024.0, 0, 'f', 1);
    return QStringLiteral("%1 MiB").arg(bytes / (1024.0 * 1024.0), 0, 'f', 1);
}

QString warningsHtml(const JobNote &note)
{
    QString html = QStringLiteral("<p class=\"warnings\">%1:</p>\n<ul class=\"warnings\">\n")
                       .arg(counted(note.warnings, "warning", "warnings"));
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
    // A job with a picture has two drawings; the page's switch picks one.
    if (drawn && job.asSentDrawingName.isEmpty())
        html += QStringLiteral("<img src=\"/jobs/%1\" alt=\"drawing of job %2\">\n").arg(job.drawingName, job.name);
    else if (drawn)
        html += QStringLiteral("<img src=\"/jobs/%1\" data-upright=\"/jobs/%1\" data-as-sent=\"/jobs/%2\" "
                               "alt=\"drawing of job %3\">\n")
                    .arg(job.drawingName, job.asSentDrawingName, job.name);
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
    // The template holds the folder's place before the list's.
    const QByteArray page = pageResource(QStringLiteral("jobPage.html"));
    const int folderAt = page.indexOf("@FOLDER@");
    const int listAt = page.indexOf("@JOBS@");
    return page.left(folderAt) + folder.toHtmlEscaped().toUtf8() + page.mid(folderAt + 8, listAt - folderAt - 8)
           + listHtml + page.mid(listAt + 6);
}

QByteArray jobPageScript()
{
    return pageResource(QStringLiteral("jobPage.js"));
}

QByteArray jobPageStyle()
{
    return pageResource(QStringLiteral("jobPage.css"));
}

} // namespace velkora
