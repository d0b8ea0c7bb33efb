-- The shop's roles, once per server (as a superuser). Set each login's password with
-- psql's \password afterwards; Brimtal reads it from the user's password or service file.
--   brimtal_owner      creates and migrates the schema (the database's owner)
--   brimtal_grinder    records grinds and reads the history: INSERT and SELECT, no more
--   brimtal_inspector  reads the history: SELECT
CREATE ROLE brimtal_owner LOGIN;
CREATE ROLE brimtal_grinder LOGIN;
CREATE ROLE brimtal_inspector LOGIN;
