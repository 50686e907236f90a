#pragma once

namespace tarvio::schema {

/// The schema self-upgrade run once per start: the version kept in cfg_Database
/// selects one step of fixed statements. Raises tarvio::db::DbError only when the
/// version cannot be read for another reason than a missing cfg_Database (no
/// connection, say), for start-up to handle.
void AjustesDatabase();

} // namespace tarvio::schema
