-- The journal of a cash book's year on the PostgreSQL server, kept by triggers as in a local
-- file. Run with the year's schema alone on the search path, after server/kasa.sql. Every
-- statement replaces what it makes, so a year made before the movements had their identity
-- (kimlik) gets the journal of today by running this text again (ensureServerMovementIdentity).
--
-- The journal of the movements: every movement deleted or changed, with its values before
-- the change, and every deleted movement brought back, as in a local file. The computer and
-- the system user come from the connection's settings tamevo.bilgisayar and
-- tamevo.kullanici, which the program sets when it opens a book (empty texts when it cannot
-- tell them; NULL for another tool); the time is the connection's local time.
CREATE OR REPLACE FUNCTION nakit_gecmise_yaz(hareket nakit, islem_adi VARCHAR, degisen_sutunlar VARCHAR)
    RETURNS VOID LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
BEGIN
    INSERT INTO nakit_gecmis (zaman, islem, bilgisayar, kullanici, degisen, nid, cekid,
        firmaid, firmakodu, firmaadi, bankaid, bankakodu, bankaadi, islem_tarihi, islem_vadesi,
        borc_tutar, alacak_tutar, neden, doviz_cinsi, doviz_borc, doviz_alacak, hes_dov_cinsi,
        hes_doviz_borc, hes_doviz_alacak, aciklama, kur_farki, doviz_kuru, fatura_KDV,
        fatura_no, fatura_seri, irsaliye_no, irsaliye_seri, kimlik)
    VALUES (to_char(localtimestamp, 'YYYY-MM-DD HH24:MI:SS'), islem_adi,
        current_setting('tamevo.bilgisayar', true), current_setting('tamevo.kullanici', true),
        degisen_sutunlar,
        hareket.nid, hareket.cekid, hareket.firmaid, hareket.firmakodu, hareket.firmaadi,
        hareket.bankaid, hareket.bankakodu, hareket.bankaadi, hareket.islem_tarihi,
        hareket.islem_vadesi, hareket.borc_tutar, hareket.alacak_tutar, hareket.neden,
        hareket.doviz_cinsi, hareket.doviz_borc, hareket.doviz_alacak, hareket.hes_dov_cinsi,
        hareket.hes_doviz_borc, hareket.hes_doviz_alacak, hareket.aciklama, hareket.kur_farki,
        hareket.doviz_kuru, hareket.fatura_KDV, hareket.fatura_no, hareket.fatura_seri,
        hareket.irsaliye_no, hareket.irsaliye_seri, hareket.kimlik);
END;
$$;

CREATE OR REPLACE FUNCTION nakit_gecmis() RETURNS TRIGGER LANGUAGE plpgsql SET search_path FROM CURRENT AS $$
DECLARE
    degisen_sutunlar VARCHAR;
BEGIN
    IF TG_OP = 'DELETE' THEN
        PERFORM nakit_gecmise_yaz(OLD, 'SİLİNDİ', NULL);
    ELSIF TG_OP = 'UPDATE' THEN
        -- The names of the columns the change touched, in the table's order; an update that
        -- leaves every value as it was is no change.
        degisen_sutunlar := array_to_string(ARRAY[
            CASE WHEN OLD.nid IS DISTINCT FROM NEW.nid THEN 'nid' END,
            CASE WHEN OLD.cekid IS DISTINCT FROM NEW.cekid THEN 'cekid' END,
            CASE WHEN OLD.firmaid IS DISTINCT FROM NEW.firmaid THEN 'firmaid' END,
            CASE WHEN OLD.firmakodu IS DISTINCT FROM NEW.firmakodu THEN 'firmakodu' END,
            CASE WHEN OLD.firmaadi IS DISTINCT FROM NEW.firmaadi THEN 'firmaadi' END,
            CASE WHEN OLD.bankaid IS DISTINCT FROM NEW.bankaid THEN 'bankaid' END,
            CASE WHEN OLD.bankakodu IS DISTINCT FROM NEW.bankakodu THEN 'bankakodu' END,
            CASE WHEN OLD.bankaadi IS DISTINCT FROM NEW.bankaadi THEN 'bankaadi' END,
            CASE WHEN OLD.islem_tarihi IS DISTINCT FROM NEW.islem_tarihi THEN 'islem_tarihi' END,
            CASE WHEN OLD.islem_vadesi IS DISTINCT FROM NEW.islem_vadesi THEN 'islem_vadesi' END,
            CASE WHEN OLD.borc_tutar IS DISTINCT FROM NEW.borc_tutar THEN 'borc_tutar' END,
            CASE WHEN OLD.alacak_tutar IS DISTINCT FROM NEW.alacak_tutar THEN 'alacak_tutar' END,
            CASE WHEN OLD.neden IS DISTINCT FROM NEW.neden THEN 'neden' END,
            CASE WHEN OLD.doviz_cinsi IS DISTINCT FROM NEW.doviz_cinsi THEN 'doviz_cinsi' END,
            CASE WHEN OLD.doviz_borc IS DISTINCT FROM NEW.doviz_borc THEN 'doviz_borc' END,
            CASE WHEN OLD.doviz_alacak IS DISTINCT FROM NEW.doviz_alacak THEN 'doviz_alacak' END,
            CASE WHEN OLD.hes_dov_cinsi IS DISTINCT FROM NEW.hes_dov_cinsi THEN 'hes_dov_cinsi' END,
            CASE WHEN OLD.hes_doviz_borc IS DISTINCT FROM NEW.hes_doviz_borc THEN 'hes_doviz_borc' END,
            CASE WHEN OLD.hes_doviz_alacak IS DISTINCT FROM NEW.hes_doviz_alacak THEN 'hes_doviz_alacak' END,
            CASE WHEN OLD.aciklama IS DISTINCT FROM NEW.aciklama THEN 'aciklama' END,
            CASE WHEN OLD.kur_farki IS DISTINCT FROM NEW.kur_farki THEN 'kur_farki' END,
            CASE WHEN OLD.doviz_kuru IS DISTINCT FROM NEW.doviz_kuru THEN 'doviz_kuru' END,
            CASE WHEN OLD.fatura_KDV IS DISTINCT FROM NEW.fatura_KDV THEN 'fatura_KDV' END,
            CASE WHEN OLD.fatura_no IS DISTINCT FROM NEW.fatura_no THEN 'fatura_no' END,
            CASE WHEN OLD.fatura_seri IS DISTINCT FROM NEW.fatura_seri THEN 'fatura_seri' END,
            CASE WHEN OLD.irsaliye_no IS DISTINCT FROM NEW.irsaliye_no THEN 'irsaliye_no' END,
            CASE WHEN OLD.irsaliye_seri IS DISTINCT FROM NEW.irsaliye_seri THEN 'irsaliye_seri' END,
            CASE WHEN OLD.kimlik IS DISTINCT FROM NEW.kimlik THEN 'kimlik' END
        ], ',');
        IF degisen_sutunlar <> '' THEN
            PERFORM nakit_gecmise_yaz(OLD, 'DEĞİŞTİ', degisen_sutunlar);
        END IF;
    ELSIF EXISTS (SELECT 1 FROM nakit_gecmis WHERE nid = NEW.nid) THEN
        -- A movement added with the number of a journalled one is that movement brought back
        -- (numbers are never given twice).
        PERFORM nakit_gecmise_yaz(NEW, 'GERİ GELDİ', NULL);
    END IF;
    RETURN NULL;
END;
$$;

CREATE OR REPLACE TRIGGER nakit_gecmis_yaz AFTER INSERT OR UPDATE OR DELETE ON nakit
    FOR EACH ROW EXECUTE FUNCTION nakit_gecmis();

