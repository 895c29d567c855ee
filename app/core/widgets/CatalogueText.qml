pragma Singleton
import QtQuick
import Velmora.L10n

// A catalogue text by its key (a state machine's `errorKey`, which names the catalogue's entry
// for its fixed English sentence), else the fallback.
QtObject {
    function byKey(key, fallback) {
        const text = key ? L10n[key] : undefined
        return typeof text === "string" && text.length > 0 ? text : fallback
    }
}
