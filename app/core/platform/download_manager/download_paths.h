#pragma once

// Where downloads live: videos in "media" and subtitles in "subtitles" of the documents
// folder. Files are only ever removed from inside these two folders.

#include <QString>

namespace velmora::DownloadPaths {

QString documentsFolder();
QString mediaFolder();       // <documents>/media
QString subtitlesFolder();   // <documents>/subtitles

// Whether the path, with links and ".." resolved, lies strictly inside the folder (also
// resolved). False when either does not exist.
bool isInside(const QString &path, const QString &folder);
// The same check for a path that may not exist yet: its parent folder must resolve inside
// (or be) the folder, and the name must not be "." or "..".
bool willBeInside(const QString &path, const QString &folder);

} // namespace velmora::DownloadPaths
