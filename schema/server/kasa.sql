-- A cash book's year on the PostgreSQL server: what its schema holds beside the tables of
-- kasa.sql, firma.sql and gecmis.sql (made from those descriptions), and beside the journal's
-- triggers of server/gecmis.sql. Run with the year's schema alone on the search path, as one
-- text, after the tables. Every function keeps that
-- search path, so a trigger writes into its own year whatever year a connection reads.
--
-- The per-day and the yearly totals. Several desks save into the same day and currency at
-- once, so a single total row per day would make every save wait for the previous desk's
-- commit. Each connection therefore adds into its own part of the totals (parca: its server
-- process number, which no two live connections share, so no two desks ever wait for each
-- other's totals, nor lock them in opposite orders): the change of a movement adds its new values and subtracts its old
-- ones, in whole kuruş, in the same transaction, into that part. Kuruş are integers, so adding
-- and subtracting is exact whatever the interleaving of the desks, and no day is ever summed
-- anew from a snapshot that could miss another desk's insert. nakit_gunluk and nakit_yillik
-- are views that add the parts up, with the same columns as the tables of a local file, so
-- every reader's statement is the same on both engines.

-- A movement amount in kuruş: its value rounded half away from zero to two decimals, exactly
-- as a local file's triggers count it.
CREATE FUNCTION kurus(tutar DOUBLE PRECISION) RETURNS BIGINT
    LANGUAGE sql IMMUTABLE
    RETURN CAST(trunc(tutar * 100 + (CASE WHEN tutar < 0 THEN -0.5 ELSE 0.5 END)) AS BIGINT);

CREATE TABLE nakit_gunluk_parca (
    islem_tarihi      VARCHAR(10),
    doviz_cinsi       VARCHAR(5),
    parca             INTEGER NOT NULL,
    borc_kurus        BIGINT NOT NULL DEFAULT 0,
    borc_adet         BIGINT NOT NULL DEFAULT 0,
    alacak_kurus      BIGINT NOT NULL DEFAULT 0,
    alacak_adet       BIGINT NOT NULL DEFAULT 0,
    borc_arti_kurus   BIGINT NOT NULL DEFAULT 0,
    alacak_arti_kurus BIGINT NOT NULL DEFAULT 0,
    adet              BIGINT NOT NULL DEFAULT 0,
    CONSTRAINT nakit_gunluk_parca_gun UNIQUE NULLS NOT DISTINCT (doviz_cinsi, islem_tarihi, parca)
);

CREATE VIEW nakit_gunluk AS
    SELECT islem_tarihi, doviz_cinsi,
           CAST(SUM(borc_kurus) AS BIGINT) AS borc_kurus,
           CAST(SUM(borc_adet) AS BIGINT) AS borc_adet,
           CAST(SUM(alacak_kurus) AS BIGINT) AS alacak_kurus,
           CAST(SUM(alacak_adet) AS BIGINT) AS alacak_adet,
           CAST(SUM(borc_arti_kurus) AS BIGINT) AS borc_arti_kurus,
           CAST(SUM(alacak_arti_kurus) AS BIGINT) AS alacak_arti_kurus,
           CAST(SUM(adet) AS BIGINT) AS adet
    FROM nakit_gunluk_parca
    GROUP BY doviz_cinsi, islem_tarihi
    HAVING SUM(adet) <> 0;

CREATE TABLE nakit_yillik_parca (
    doviz_cinsi  VARCHAR(5),
    parca        INTEGER NOT NULL,
    borc_kurus   BIGINT NOT NULL DEFAULT 0,
    alacak_kurus BIGINT NOT NULL DEFAULT 0,
    adet         BIGINT NOT NULL DEFAULT 0,
    CONSTRAINT nakit_yillik_parca_doviz UNIQUE NULLS NOT DISTINCT (doviz_cinsi, parca)
);

CREATE VIEW nakit_yillik AS
    SELECT doviz_cinsi,
           CAST(SUM(borc_kurus) AS BIGINT) AS borc_kurus,
           CAST(SUM(alacak_kurus) AS BIGINT) AS alacak_kurus,
           CAST(SUM(adet) AS BIGINT) AS adet
    FROM nakit_yillik_parca
    GROUP BY doviz_cinsi
    HAVING SUM(adet) <> 0;

-- Adds one movement's figures (isaret 1) or takes them away (isaret -1) in this connection's
-- part of its day's and its currency's totals.
CREATE FUNCTION nakit_toplamlara_ekle(tarih VARCHAR, doviz VARCHAR, borc DOUBLE PRECISION,
                                      alacak DOUBLE PRECISION, isaret INTEGER)
    RETURNS VOID LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
DECLARE
    parca_no INTEGER := pg_backend_pid();
BEGIN
    INSERT INTO nakit_gunluk_parca AS g (islem_tarihi, doviz_cinsi, parca, borc_kurus,
        borc_adet, alacak_kurus, alacak_adet, borc_arti_kurus, alacak_arti_kurus, adet)
    VALUES (tarih, doviz, parca_no,
        isaret * COALESCE(kurus(borc), 0), isaret * (CASE WHEN borc IS NULL THEN 0 ELSE 1 END),
        isaret * COALESCE(kurus(alacak), 0), isaret * (CASE WHEN alacak IS NULL THEN 0 ELSE 1 END),
        isaret * (CASE WHEN borc > 0 THEN kurus(borc) ELSE 0 END),
        isaret * (CASE WHEN alacak > 0 THEN kurus(alacak) ELSE 0 END), isaret)
    ON CONFLICT ON CONSTRAINT nakit_gunluk_parca_gun DO UPDATE SET
        borc_kurus = g.borc_kurus + EXCLUDED.borc_kurus,
        borc_adet = g.borc_adet + EXCLUDED.borc_adet,
        alacak_kurus = g.alacak_kurus + EXCLUDED.alacak_kurus,
        alacak_adet = g.alacak_adet + EXCLUDED.alacak_adet,
        borc_arti_kurus = g.borc_arti_kurus + EXCLUDED.borc_arti_kurus,
        alacak_arti_kurus = g.alacak_arti_kurus + EXCLUDED.alacak_arti_kurus,
        adet = g.adet + EXCLUDED.adet;
    INSERT INTO nakit_yillik_parca AS y (doviz_cinsi, parca, borc_kurus, alacak_kurus, adet)
    VALUES (doviz, parca_no, isaret * COALESCE(kurus(borc), 0),
        isaret * COALESCE(kurus(alacak), 0), isaret)
    ON CONFLICT ON CONSTRAINT nakit_yillik_parca_doviz DO UPDATE SET
        borc_kurus = y.borc_kurus + EXCLUDED.borc_kurus,
        alacak_kurus = y.alacak_kurus + EXCLUDED.alacak_kurus,
        adet = y.adet + EXCLUDED.adet;
END;
$$;

CREATE FUNCTION nakit_toplamlar() RETURNS TRIGGER LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
BEGIN
    IF TG_OP IN ('UPDATE', 'DELETE') THEN
        PERFORM nakit_toplamlara_ekle(OLD.islem_tarihi, OLD.doviz_cinsi, OLD.borc_tutar,
                                      OLD.alacak_tutar, -1);
    END IF;
    IF TG_OP IN ('INSERT', 'UPDATE') THEN
        PERFORM nakit_toplamlara_ekle(NEW.islem_tarihi, NEW.doviz_cinsi, NEW.borc_tutar,
                                      NEW.alacak_tutar, 1);
    END IF;
    RETURN NULL;
END;
$$;

CREATE TRIGGER nakit_toplam_ekle_sil AFTER INSERT OR DELETE ON nakit
    FOR EACH ROW EXECUTE FUNCTION nakit_toplamlar();
CREATE TRIGGER nakit_toplam_degistir
    AFTER UPDATE OF islem_tarihi, doviz_cinsi, borc_tutar, alacak_tutar ON nakit
    FOR EACH ROW EXECUTE FUNCTION nakit_toplamlar();
