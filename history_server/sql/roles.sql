-- The shop's roles, once per server (as a superuser). Set each login's password with
-- psql's \password afterwards; Brimtal reads it from the user's password or service file.
--   brimtal_owner      creates and migrates the schema (the database's owner)
--   brimtal_grinder    reads the history (SELECT) and records a grind through the owner's
--                      function record_grind: no INSERT, UPDATE or DELETE on any table
--   brimtal_inspector  reads the history: SELECT
CREATE ROLE brimtal_owner LOGIN;
CREATE ROLE brimtal_grinder LOGIN;
CREATE ROLE brimtal_inspector LOGIN;
