pragma ComponentBehavior: Bound

import QtQuick
import Velmora.L10n
import Velmora.PersonDetails

// The person's facts as badges: the department, the birthday and the place of birth, each only
// when known, except that the desktop and TV forms always show the department (empty or not).
// The desktop form lays them out side by side and wraps; the others one under another.
Flow {
    id: facts

    property PersonDetailsBloc bloc: null
    // "mobile", "desktop" or "tv".
    property string form: "mobile"
    readonly property bool _stacked: form !== "desktop"

    objectName: "personFacts"
    spacing: form === "desktop" ? 12 : form === "tv" ? 6 : 8

    readonly property var _entries: {
        if (!bloc)
            return []
        const entries = []
        const department = bloc.knownForDepartment
        if (form !== "mobile" || department.length > 0)
            entries.push({ key: "department", icon: form === "mobile" ? "work" : "",
                           label: form === "mobile" ? L10n.departmentShortLabel : L10n.departmentLabel, value: department })
        if (bloc.birthday.length > 0)
            entries.push({ key: "born", icon: form === "mobile" ? "cake" : "", label: L10n.bornLabel, value: bloc.birthday })
        if (bloc.placeOfBirth.length > 0)
            entries.push({ key: "origin", icon: form === "mobile" ? "location_on" : "", label: L10n.originLabel,
                           value: bloc.placeOfBirth })
        return entries
    }

    Repeater {
        model: facts._entries

        Item {
            id: slot
            required property var modelData
            width: facts._stacked ? facts.width : badge.width
            height: badge.height

            InfoBadge {
                id: badge
                objectName: "infoBadge_" + slot.modelData.key
                maxWidth: facts.width
                tv: facts.form === "tv"
                icon: slot.modelData.icon
                label: slot.modelData.label
                value: slot.modelData.value
            }
        }
    }
}
