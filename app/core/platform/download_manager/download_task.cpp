#include "core/platform/download_manager/download_task.h"

namespace velmora {

namespace {
struct StatusName {
    TaskStatus status;
    const char *name;
};
constexpr StatusName kStatusNames[] = {
    {TaskStatus::enqueued, "enqueued"},   {TaskStatus::running, "running"},
    {TaskStatus::complete, "complete"},   {TaskStatus::notFound, "notFound"},
    {TaskStatus::failed, "failed"},       {TaskStatus::canceled, "canceled"},
    {TaskStatus::waitingToRetry, "waitingToRetry"}, {TaskStatus::paused, "paused"},
};
} // namespace

QString taskStatusName(TaskStatus status)
{
    for (const auto &entry : kStatusNames)
        if (entry.status == status)
            return QString::fromLatin1(entry.name);
    return {};
}

std::optional<TaskStatus> taskStatusFromName(const QString &name)
{
    for (const auto &entry : kStatusNames)
        if (name == QLatin1String(entry.name))
            return entry.status;
    return std::nullopt;
}

bool isFinalStatus(TaskStatus status)
{
    return status == TaskStatus::complete || status == TaskStatus::notFound || status == TaskStatus::failed
        || status == TaskStatus::canceled;
}

BoxValue DownloadTask::toBoxValue() const
{
    BoxList headerList;
    for (const auto &header : headers)
        headerList.append(BoxValue(QStringList{QString::fromLatin1(header.first), QString::fromLatin1(header.second)}));
    BoxMap map;
    map.insert("taskId", taskId);
    map.insert("url", url);
    map.insert("filename", filename);
    map.insert("directory", directory);
    map.insert("baseDirectory", "applicationDocuments");
    map.insert("group", group);
    map.insert("retries", retries);
    map.insert("allowPause", allowPause);
    map.insert("headers", BoxValue::list(headerList));
    map.insert("requiresWiFi", requiresWiFi);
    map.insert("metaData", metaData);
    map.insert("displayName", displayName);
    map.insert("statusUpdates", statusUpdates);
    map.insert("progressUpdates", progressUpdates);
    map.insert("creationTime", creationTime.isValid() ? BoxValue(creationTime.toUTC()) : BoxValue());
    return BoxValue(std::move(map));
}

std::optional<DownloadTask> DownloadTask::fromBoxValue(const BoxValue &value)
{
    if (!value.isMap() || !value["taskId"].isString() || !value["url"].isString() || !value["filename"].isString())
        return std::nullopt;
    DownloadTask task;
    task.taskId = value["taskId"].toString();
    task.url = value["url"].toString();
    task.filename = value["filename"].toString();
    task.directory = value["directory"].toString();
    task.group = value["group"].toString(QString::fromLatin1(defaultGroup));
    task.retries = int(value["retries"].toInt(0));
    task.allowPause = value["allowPause"].toBool(false);
    for (const BoxValue &header : value["headers"].toList()) {
        const QStringList pair = header.toStringList();
        if (pair.size() == 2)
            task.headers.append({pair[0].toLatin1(), pair[1].toLatin1()});
    }
    task.requiresWiFi = value["requiresWiFi"].toBool(false);
    task.metaData = value["metaData"].toString();
    task.displayName = value["displayName"].toString();
    task.statusUpdates = value["statusUpdates"].toBool(true);
    task.progressUpdates = value["progressUpdates"].toBool(true);
    if (value["creationTime"].isDateTime())
        task.creationTime = value["creationTime"].toDateTime();
    if (task.taskId.isEmpty())
        return std::nullopt;
    return task;
}

} // namespace velmora
