.pragma library

// Group choice shared by the group views (stock pool, cloud stock).

// `index` kept within 0 .. count - 1 (0 when there are no groups).
function clampIndex(index, count) {
    if (count <= 0)
        return 0
    return Math.max(0, Math.min(index, count - 1))
}

// The position of the first group whose `group_id` is the text `id`
// (numeric ids never match); -1 when there is none.
function indexOfGroupId(groups, id) {
    for (var i = 0; i < groups.length; ++i) {
        if (typeof groups[i].group_id === "string" && groups[i].group_id === String(id))
            return i
    }
    return -1
}

// The group a view query names with `group_id`, else `current`.
function indexForQuery(groups, query, current) {
    if (query && query.group_id !== undefined) {
        var i = indexOfGroupId(groups, query.group_id)
        if (i >= 0)
            return i
    }
    return clampIndex(current, groups.length)
}
