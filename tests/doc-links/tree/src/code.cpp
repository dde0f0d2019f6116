// A section named from the root: docs/guide.md#a-swfs-way-to-an-asset-folder.
// A document of docs/ named alone: guide.md#start-up.
// docs/guide.md#start-up-2 is no section, docs/gone.md no document.
// README.md names no section; nor does https://example.org/docs/guide.md#nowhere.
// Sections are named in lower case: other.md#Top.
