/*
 * Runs ffprobe from PATH on one file and returns its printed stream and container entries.
 */
#include "support/media_probe.h"

#include <QProcess>

std::string probed_streams(const std::string& file)
{
    QProcess probe;
    probe.start("ffprobe", {"-v", "error", "-show_entries",
                            "format=format_name:stream=codec_name,codec_tag_string", "-of",
                            "default=noprint_wrappers=1", QString::fromStdString(file)});
    // Not starting, 30 s passing or a non-zero exit all give the failure text.
    if (!probe.waitForFinished(30000) || probe.exitCode() != 0)
        return "ffprobe failed";
    return probe.readAllStandardOutput().toStdString();
}
